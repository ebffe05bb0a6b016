/*
 * Presents one loaded document through 1-based field numbers and a current page. LoadFromFile
 * takes a shared opened document, and the field and page queries read from its parsed form.
 * FormFieldPage moves the current page to the field's page, which PageRotation, PageWidth and
 * PageHeight then describe. With no document loaded, every query gives its empty or zero answer.
 */
#include "components/qpdf_document_engine.h"

#include "components/pdf_document.h"

namespace kv {

QpdfDocumentEngine::QpdfDocumentEngine(std::shared_ptr<SharedDocuments> documents)
    : documents_(std::move(documents)) {}
QpdfDocumentEngine::~QpdfDocumentEngine() = default;

std::int32_t QpdfDocumentEngine::LoadFromFile(const std::string& path) {
  // The new document is taken before the old one is let go: loading the
  // same file again then finds it still open and parsed.
  std::shared_ptr<OpenedDocument> opened = path.empty() ? nullptr : OpenShared(documents_.get(), path);
  // A null document means the parse failed; the two flags below then tell a password request and a
  // stopped load apart from other failures.
  PdfDocument* document = opened ? opened->Pdf(loading_) : nullptr;
  const bool needsPassword = !document && opened && opened->PdfNeedsPassword();
  const bool stopped = !document && opened && opened->PdfStopped();
  // opened_ keeps the shared document alive for as long as document_ points into it; on failure
  // both are dropped.
  opened_ = document ? std::move(opened) : nullptr;
  document_ = document;
  current_page_ = 1;
  if (document_) return kLoaded;
  if (stopped) return kLoadStopped;
  // An empty path and any other failure give 0.
  return needsPassword ? kLoadNeedsPassword : 0;
}

std::int32_t QpdfDocumentEngine::IsEncrypted() const {
  return document_ && document_->encrypted() ? 1 : 0;
}

// An encrypted document opened at all was opened with the empty user
// password, and its field values come from the decrypted objects.
std::int32_t QpdfDocumentEngine::UnlockForReading() { return document_ ? kLoaded : 0; }

void QpdfDocumentEngine::SetCoordinateOrigin(std::int32_t origin) {
  // Any other value is ignored and keeps the previous origin.
  if (origin == kOriginTopLeft || origin == kOriginBottomLeft) origin_ = origin;
}

std::int32_t QpdfDocumentEngine::FormFieldCount() const {
  return document_ ? static_cast<std::int32_t>(document_->fields().size()) : 0;
}

const PdfFormField* QpdfDocumentEngine::Field(std::int32_t field) const {
  // Valid field numbers run from 1 to FormFieldCount(); 0, negatives and larger numbers give null.
  if (!document_ || field < 1 || static_cast<std::size_t>(field) > document_->fields().size())
    return nullptr;
  return &document_->fields()[static_cast<std::size_t>(field) - 1];
}

const PdfPageInfo* QpdfDocumentEngine::CurrentPage() const {
  return document_ ? document_->Page(current_page_) : nullptr;
}

std::int32_t QpdfDocumentEngine::FormFieldType(std::int32_t field) const {
  const PdfFormField* f = Field(field);
  return f ? f->kind : kFieldUnknown;
}

std::int32_t QpdfDocumentEngine::FormFieldPage(std::int32_t field) {
  if (!Field(field)) return 0;
  std::int32_t page = document_->FieldPage(static_cast<std::size_t>(field) - 1);
  // A field with no page (0) leaves the current page as it was.
  if (page > 0) current_page_ = page;
  return page;
}

std::string QpdfDocumentEngine::FormFieldName(std::int32_t field) const {
  const PdfFormField* f = Field(field);
  return f ? f->name : std::string();
}

std::string QpdfDocumentEngine::FormFieldValue(std::int32_t field) const {
  const PdfFormField* f = Field(field);
  if (!f) return {};
  QPDFObjectHandle value = f->value;
  // A value that qpdf fails to read gives the empty string.
  try {
    // Read from its source text: qpdf never needs to parse it.
    if (f->kind == kFieldSignature)
      return document_->ValueDictionarySource(static_cast<std::size_t>(field) - 1).value_or(std::string());
    if (value.isString()) return value.getUTF8Value();
    // A name value loses its leading slash.
    if (value.isName()) return value.getName().substr(1);
  } catch (const std::exception&) {
  }
  return {};
}

std::int32_t QpdfDocumentEngine::PageRotation() const {
  const PdfPageInfo* page = CurrentPage();
  return page ? page->rotation : 0;
}

double QpdfDocumentEngine::FormFieldGeometry(std::int32_t field, std::int32_t item) const {
  const PdfFormField* f = Field(field);
  if (!f || !f->widget) return 0;
  // Geometry uses the field's own page, not the current page, and does not change the current
  // page.
  const PdfPageInfo* at = document_->Page(document_->FieldPage(static_cast<std::size_t>(field) - 1));
  if (at == nullptr) return 0;
  const PdfPageInfo& page = *at;
  const PdfBox& w = *f->widget;
  // top_up is the widget's top edge measured up from the page box's bottom. Example: with a page
  // box bottom of 0 and height of 792, and a widget bottom of 700 and height of 20, top_up is 720.
  // Top then gives 720 with the bottom-left origin and 72 with the top-left origin.
  double top_up = w.bottom + w.height - page.box.bottom;
  switch (item) {
    case kGeometryLeft:
      return w.left - page.box.left;
    case kGeometryTop:
      return origin_ == kOriginBottomLeft ? top_up : page.box.height - top_up;
    case kGeometryWidth:
      return w.width;
    case kGeometryHeight:
      return w.height;
    default:
      return 0;
  }
}

double QpdfDocumentEngine::PageWidth() const {
  const PdfPageInfo* page = CurrentPage();
  return page ? page->DisplayedWidth() : 0;
}

double QpdfDocumentEngine::PageHeight() const {
  const PdfPageInfo* page = CurrentPage();
  return page ? page->DisplayedHeight() : 0;
}

}  // namespace kv

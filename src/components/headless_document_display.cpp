/*
 * Stands in for the document view without drawing: LoadDocument opens the file through the shared
 * documents, counts its pages and remembers path and count, while MarkField and ClearFieldMark
 * record the current mark, every mark made and the number of clears.
 */
#include "components/headless_document_display.h"

#include "components/opened_document.h"
#include "components/pdf_document.h"
#include "components/tiff_document.h"

namespace kv {

HeadlessDocumentDisplay::HeadlessDocumentDisplay(std::shared_ptr<SharedDocuments> documents)
    : documents_(std::move(documents)) {}

std::int32_t HeadlessDocumentDisplay::LoadDocument(const std::string& path) {
  // Closing first means a failed load leaves neither the earlier document nor its mark.
  CloseDocument();
  std::shared_ptr<OpenedDocument> document = OpenShared(documents_.get(), path);
  // Any answer other than kDisplayed counts as failure, so 1 serves for every failed load.
  if (!document) return 1;
  // A TIFF first: qpdf's recovery would find the PDF a TIFF may carry inside
  // and count that PDF's pages instead.
  std::int32_t pages = 0;
  if (TiffDocument* tiff = document->Tiff()) {
    pages = static_cast<std::int32_t>(tiff->PageCount());
  } else if (PdfDocument* pdf = document->Pdf()) {
    pages = pdf->PageCount();
  }
  if (pages < 1) return 1;
  path_ = path;
  page_count_ = pages;
  return kDisplayed;
}

void HeadlessDocumentDisplay::CloseDocument() {
  path_.clear();
  page_count_ = 0;
  current_.reset();
}

void HeadlessDocumentDisplay::ClearFieldMark() {
  current_.reset();
  ++clears_;
}

void HeadlessDocumentDisplay::MarkField(std::int32_t page, std::int32_t left, std::int32_t top,
                                        std::int32_t right, std::int32_t bottom,
                                        std::int32_t style) {
  current_ = FieldMark{page, {left, top, right, bottom}};
  marks_.push_back(*current_);
}

}  // namespace kv

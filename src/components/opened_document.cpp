/*
 * Opens a document from a path or from bytes, and builds its PDF and TIFF parses lazily on first
 * request, caching each result, a failed one included, so later calls reuse it.
 */
#include "components/opened_document.h"

#include "components/pdf_document.h"
#include "components/tiff_document.h"

namespace kv {

std::shared_ptr<OpenedDocument> OpenedDocument::Open(const std::string& path) {
  std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
  if (!file) return nullptr;
  std::shared_ptr<OpenedDocument> document(new OpenedDocument());
  document->file_ = std::move(file);
  return document;
}

std::shared_ptr<OpenedDocument> OpenedDocument::FromBytes(Bytes bytes) {
  std::shared_ptr<OpenedDocument> document(new OpenedDocument());
  document->memory_ = std::move(bytes);
  return document;
}

OpenedDocument::~OpenedDocument() = default;

const std::string& OpenedDocument::path() const {
  static const std::string kNoPath;
  return file_ ? file_->path() : kNoPath;
}

std::uint64_t OpenedDocument::size() const { return file_ ? file_->size() : memory_.size(); }

std::int64_t OpenedDocument::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
  return file_ ? file_->ReadAt(offset, out, size) : CopyAt(memory_, offset, out, size);
}

PdfDocument* OpenedDocument::Pdf(const ByteProgress& progress) {
  if (!pdf_) {
    PdfDocument::OpenFailure failure = PdfDocument::OpenFailure::Unreadable;
    std::unique_ptr<PdfDocument> parsed = PdfDocument::Open(*this, &failure, progress);
    // Both flags are set again on every parse attempt, so a retry after a stopped parse clears the
    // stopped flag.
    pdfNeedsPassword_ = failure == PdfDocument::OpenFailure::NeedsPassword;
    pdfStopped_ = !parsed && failure == PdfDocument::OpenFailure::Stopped;
    // A stopped parse leaves pdf_ unset so the next call parses again; any other failure stores a
    // null pointer that is never retried.
    if (pdfStopped_) return nullptr;
    pdf_ = std::move(parsed);
  }
  return pdf_->get();
}

TiffDocument* OpenedDocument::Tiff() {
  // TIFF opening takes no progress and cannot be stopped, so its result, null or not, is stored on
  // the first call.
  if (!tiff_) tiff_ = TiffDocument::Open(*this);
  return tiff_->get();
}

}  // namespace kv

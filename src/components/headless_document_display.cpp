#include "components/headless_document_display.h"

#include "base/input_file.h"
#include "components/pdf_document.h"
#include "components/tiff_pages.h"

namespace kv {
namespace {

// Files above the size of a TIFF we open are no TIFF to us.
constexpr std::size_t kMaxTiffBytes = 1u << 30;

std::int32_t TiffPageCount(const std::string& path) {
  std::optional<Bytes> bytes = ReadRegularFile(path, kMaxTiffBytes);
  if (!bytes) return 0;
  return static_cast<std::int32_t>(CountTiffPages(*bytes).value_or(0));
}

}  // namespace

std::int32_t HeadlessDocumentDisplay::LoadDocument(const std::string& path) {
  CloseDocument();
  // A TIFF first: qpdf's recovery would find the PDF a TIFF may carry inside
  // and count that PDF's pages instead.
  std::int32_t pages = TiffPageCount(path);
  if (pages < 1) {
    if (auto pdf = PdfDocument::Open(path)) pages = static_cast<std::int32_t>(pdf->pages().size());
  }
  if (pages < 1) return 1;
  path_ = path;
  page_count_ = pages;
  return 0;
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

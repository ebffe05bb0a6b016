#include "components/headless_document_display.h"

#include <filesystem>
#include <fstream>

#include "components/memory_tiff.h"
#include "components/pdf_document.h"

namespace kv {
namespace {

std::int32_t TiffPageCount(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  std::ifstream in(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto tiff = MemoryTiff::Open(bytes);
  return tiff ? static_cast<std::int32_t>(tiff->DirectoryCount()) : 0;
}

}  // namespace

std::int32_t HeadlessDocumentDisplay::LoadDocument(const std::string& path) {
  CloseDocument();
  std::int32_t pages = 0;
  if (auto pdf = PdfDocument::Open(path)) {
    pages = static_cast<std::int32_t>(pdf->pages().size());
  } else {
    pages = TiffPageCount(path);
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

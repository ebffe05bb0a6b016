#pragma once
// One document as the components read it: the file held open (or, for a TIFF
// handed over in memory, its bytes) and what it was parsed into — qpdf's
// parse for a PDF, libtiff's handle with its directory index for a TIFF —
// each made once, when first asked for. The components that hold it own it
// (shared_ptr); nothing of it is process-wide, and it is used by one command
// at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/byte_progress.h"
#include "base/bytes.h"
#include "base/read_only_file.h"

namespace kv {

class PdfDocument;
class TiffDocument;

class OpenedDocument {
 public:
  // Nothing when the file cannot be opened or is not a regular file.
  static std::shared_ptr<OpenedDocument> Open(const std::string& path);
  static std::shared_ptr<OpenedDocument> FromBytes(Bytes bytes);
  ~OpenedDocument();
  OpenedDocument(const OpenedDocument&) = delete;
  OpenedDocument& operator=(const OpenedDocument&) = delete;

  // Empty for bytes in memory.
  const std::string& path() const;
  std::uint64_t size() const;
  // Up to `size` bytes at `offset`: the count, fewer at the end, -1 on an error.
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) const;
  // The file held open, or null for bytes in memory.
  const ReadOnlyFile* file() const { return file_ ? &*file_ : nullptr; }
  // The bytes in memory; empty for a file.
  ByteSpan memory() const { return memory_; }
  // True while `path` names this very file, unchanged since it was opened.
  bool StillAt(const std::string& path) const { return file_ && file_->StillAt(path); }

  // qpdf's parse, or null when qpdf cannot read the document. The first call
  // parses, reporting the reading to `progress`; a parse stopped there is
  // not kept, and the next call parses again.
  PdfDocument* Pdf(const ByteProgress& progress = {});
  // After Pdf() gave null: the document opens only with a password.
  bool PdfNeedsPassword() const { return pdfNeedsPassword_; }
  // After Pdf() gave null: the progress answered to stop.
  bool PdfStopped() const { return pdfStopped_; }
  // The TIFF, or null when it is no little-endian TIFF that libtiff opens.
  TiffDocument* Tiff();

 private:
  OpenedDocument() = default;

  std::optional<ReadOnlyFile> file_;
  Bytes memory_;
  // Each parse is tried once; a failed one stays null.
  std::optional<std::unique_ptr<PdfDocument>> pdf_;
  std::optional<std::unique_ptr<TiffDocument>> tiff_;
  bool pdfNeedsPassword_ = false;
  bool pdfStopped_ = false;
};

}  // namespace kv

#pragma once
// qpdf's input over a file held open: positioned reads from a window of the
// file kept in memory, so that qpdf's many seeks and small reads cost no
// system call each, and the file is never copied whole.
#include <qpdf/InputSource.hh>

#include <string>

#include "base/byte_progress.h"
#include "base/bytes.h"
#include "base/read_only_file.h"

namespace kv {

class PdfFileSource : public InputSource {
 public:
  // `file` must outlive the source. The bytes read from it are reported to
  // `progress`; when it answers to stop, this read and every later one
  // throws, and `stopped()` tells why the parse failed.
  explicit PdfFileSource(const ReadOnlyFile& file, ByteProgress progress = {});

  bool stopped() const { return meter_.stopped(); }

  qpdf_offset_t findAndSkipNextEOL() override;
  std::string const& getName() const override { return file_.path(); }
  qpdf_offset_t tell() override { return position_; }
  void seek(qpdf_offset_t offset, int whence) override;
  void rewind() override { position_ = 0; }
  size_t read(char* buffer, size_t length) override;
  void unreadCh(char ch) override;

 private:
  // The byte at `offset` (inside the file), reading the window around it when needed.
  bool Load(qpdf_offset_t offset);
  // Counts `bytes` more read; throws once the progress answered to stop.
  void Count(std::size_t bytes);
  // True, with the position at the end, once stopped.
  bool AtEnd();

  const ReadOnlyFile& file_;
  const qpdf_offset_t size_;
  qpdf_offset_t position_ = 0;
  Bytes window_;
  qpdf_offset_t windowStart_ = 0;
  ByteProgressMeter meter_;
};

}  // namespace kv

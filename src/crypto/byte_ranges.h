#pragma once
// The signed byte ranges of a PDF signature: two offset/length pairs that the
// document states and that are read from the file on disk. The document is
// not trusted: ranges that are negative, overlap or leave the file are
// refused before a byte is read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_progress.h"
#include "base/read_only_file.h"

namespace kv {

struct ByteRanges {
  std::int64_t offset1 = 0;
  std::int64_t length1 = 0;
  std::int64_t offset2 = 0;
  std::int64_t length2 = 0;

  // Where the second range ends; a file that goes on past it had bytes
  // appended after signing.
  std::int64_t End() const { return offset2 + length2; }
};

// Reads four decimal integers as "%ld %ld %ld %ld" would: white space, an
// optional sign, digits, and whatever follows the fourth is ignored. nullopt
// when fewer than four numbers stand there or one does not fit 64 bits.
std::optional<ByteRanges> ParseByteRange(std::string_view text);

// True when both ranges are non-negative, lie inside a file of `fileSize`
// bytes and do not overlap.
bool RangesFitFile(const ByteRanges& ranges, std::int64_t fileSize);

// The signed content of a document file: range 1 followed by range 2, read in
// pieces so that a large file is never held in memory.
class SignedContent {
 public:
  enum class OpenResult { kOk, kNoFile, kBadRanges };

  SignedContent() = default;
  SignedContent(const SignedContent&) = delete;
  SignedContent& operator=(const SignedContent&) = delete;
  SignedContent(SignedContent&& other) noexcept;
  SignedContent& operator=(SignedContent&& other) noexcept;
  ~SignedContent();

  // Opens `path` for reading, takes its size and checks the ranges against it.
  OpenResult Open(const std::string& path, const ByteRanges& ranges);

  std::int64_t FileSize() const { return fileSize_; }
  const ByteRanges& Ranges() const { return ranges_; }

  // Reads report to `progress` (bytes of the content read in this pass);
  // when it answers to stop, the read fails as an unreadable file would.
  void WatchProgress(ByteProgress progress) { meter_ = ByteProgressMeter(std::move(progress), Total()); }
  // A read failed because the progress answered to stop.
  bool Stopped() const { return meter_.stopped(); }

  // Copies up to `size` further bytes of the content to `out`. Returns the
  // count, 0 at the end, -1 when the file can no longer be read (it shrank,
  // or an I/O error).
  std::int64_t Read(std::uint8_t* out, std::size_t size);
  // Starts again at the first byte of range 1.
  void Rewind() {
    position_ = 0;
    meter_.Restart(Total());
  }

 private:
  void Close();
  std::uint64_t Total() const { return static_cast<std::uint64_t>(ranges_.length1 + ranges_.length2); }

  std::optional<ReadOnlyFile> file_;
  std::int64_t fileSize_ = 0;
  ByteRanges ranges_;
  std::int64_t position_ = 0;  // within the content, not the file
  ByteProgressMeter meter_;
};

}  // namespace kv

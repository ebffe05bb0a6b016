/*
 * Measures how much of a document file a signature's byte ranges cover. The ranges are parsed from
 * their text, checked against the file's size, and their lengths summed. Only when they begin at
 * byte 0, end at the file's end and leave a gap of plausible size is that gap read, and it must be
 * a hex string for the signature to cover the whole document.
 */
#include "crypto/range_coverage.h"

#include <algorithm>
#include <cctype>

#include "base/read_only_file.h"
#include "crypto/byte_ranges.h"

namespace kv {
namespace {

bool IsPdfWhiteSpace(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

// "<" hex digits (white space allowed between them) ">".
bool IsHexString(const Bytes& text) {
  if (text.size() < 2 || text.front() != '<' || text.back() != '>') return false;
  return std::all_of(text.begin() + 1, text.end() - 1, [](std::uint8_t c) {
    return std::isxdigit(c) != 0 || IsPdfWhiteSpace(c);
  });
}

}  // namespace

std::optional<RangeCoverage> MeasureCoverage(const std::string& path, std::string_view byteRange) {
  std::optional<ByteRanges> ranges = ParseByteRange(byteRange);
  if (!ranges) return std::nullopt;
  std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
  if (!file) return std::nullopt;
  const auto size = static_cast<std::int64_t>(file->size());
  if (!RangesFitFile(*ranges, size)) return std::nullopt;

  RangeCoverage coverage;
  coverage.signedBytes = ranges->length1 + ranges->length2;
  coverage.fileBytes = size;
  const std::int64_t gapStart = ranges->offset1 + ranges->length1;
  const std::int64_t gap = ranges->offset2 - gapStart;
  // Example: ranges 0+100 and 150+50 in a 200-byte file give gapStart 100 and gap 50. A gap under
  // 2 cannot hold both angle brackets.
  if (ranges->offset1 != 0 || ranges->End() != size || gap < 2 || gap > kMaxSignatureValueBytes)
    return coverage;
  Bytes between(static_cast<std::size_t>(gap));
  std::int64_t read = file->ReadAt(static_cast<std::uint64_t>(gapStart), between.data(), between.size());
  // A short read leaves this false, so a gap that was not read whole never counts as the signature
  // value.
  coverage.wholeDocument = read == gap && IsHexString(between);
  return coverage;
}

}  // namespace kv

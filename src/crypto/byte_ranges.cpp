/*
 * Parses and checks a signature's byte ranges, then streams the signed content, range 1 followed
 * by range 2, from the file. Open checks the ranges against the file's size before any read. Read
 * maps the content position to a file offset and reports progress to the meter, which can stop the
 * pass. A move leaves the source without a file.
 */
#include "crypto/byte_ranges.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kv {
namespace {

// The C white-space set: space and tab through carriage return.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One "%ld": advances `pos` past the number on success.
std::optional<std::int64_t> ReadNumber(std::string_view text, std::size_t& pos) {
  std::size_t i = pos;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    int digit = text[i] - '0';
    // Overflow is caught before it happens: with value 922337203685477580 and digit 8, (kMax - 8)
    // / 10 is 922337203685477579, so the number is refused; digit 7 still fits.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  pos = i;
  return negative ? -value : value;
}

bool RangeInside(std::int64_t offset, std::int64_t length, std::int64_t size) {
  // Comparing length with size - offset avoids overflowing offset + length; offset may equal size
  // only with length 0.
  return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

}  // namespace

std::optional<ByteRanges> ParseByteRange(std::string_view text) {
  std::int64_t values[4];
  std::size_t pos = 0;
  for (auto& value : values) {
    auto number = ReadNumber(text, pos);
    if (!number) return std::nullopt;
    value = *number;
  }
  return ByteRanges{values[0], values[1], values[2], values[3]};
}

bool RangesFitFile(const ByteRanges& r, std::int64_t fileSize) {
  if (!RangeInside(r.offset1, r.length1, fileSize) || !RangeInside(r.offset2, r.length2, fileSize))
    return false;
  // Empty ranges overlap nothing; otherwise one must end where the other starts or before.
  if (r.length1 == 0 || r.length2 == 0) return true;
  // Ranges 0+100 and 100+50 touch at byte 100 and pass; 0+100 and 99+51 share byte 99 and fail.
  return r.offset1 + r.length1 <= r.offset2 || r.offset2 + r.length2 <= r.offset1;
}

SignedContent::SignedContent(SignedContent&& other) noexcept
    : file_(std::exchange(other.file_, std::nullopt)),
      fileSize_(other.fileSize_),
      ranges_(other.ranges_),
      position_(other.position_),
      meter_(std::move(other.meter_)) {}

SignedContent& SignedContent::operator=(SignedContent&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::exchange(other.file_, std::nullopt);
    fileSize_ = other.fileSize_;
    ranges_ = other.ranges_;
    position_ = other.position_;
    meter_ = std::move(other.meter_);
  }
  return *this;
}

SignedContent::~SignedContent() { Close(); }

void SignedContent::Close() { file_.reset(); }

SignedContent::OpenResult SignedContent::Open(const std::string& path, const ByteRanges& ranges) {
  Close();
  position_ = 0;
  fileSize_ = 0;
  ranges_ = ranges;
  file_ = ReadOnlyFile::Open(path);
  if (!file_) return OpenResult::kNoFile;
  fileSize_ = static_cast<std::int64_t>(file_->size());
  if (!RangesFitFile(ranges, fileSize_)) {
    Close();
    return OpenResult::kBadRanges;
  }
  return OpenResult::kOk;
}

std::int64_t SignedContent::Read(std::uint8_t* out, std::size_t size) {
  if (!file_) return -1;
  // The meter is asked once with 0 at the start of a pass, so a stop is seen before the first byte
  // is read.
  if (position_ == 0 && !meter_.Reached(0)) return -1;
  std::int64_t total = ranges_.length1 + ranges_.length2;
  if (position_ >= total || size == 0) return 0;

  std::int64_t fileOffset;
  std::int64_t leftInRange;
  if (position_ < ranges_.length1) {
    fileOffset = ranges_.offset1 + position_;
    leftInRange = ranges_.length1 - position_;
  } else {
    // Past range 1, total - position_ is what remains of range 2.
    fileOffset = ranges_.offset2 + (position_ - ranges_.length1);
    leftInRange = total - position_;
  }
  // A read never crosses from range 1 into range 2: with length1 100, position 90 and size 50, 10
  // bytes come back and the next call starts range 2.
  std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(leftInRange, size));
  std::int64_t done = file_->ReadAt(static_cast<std::uint64_t>(fileOffset), out, want);
  if (done < 0 || static_cast<std::size_t>(done) < want) return -1;  // the file shrank since Open
  position_ += static_cast<std::int64_t>(want);
  if (!meter_.Reached(static_cast<std::uint64_t>(position_))) return -1;
  return static_cast<std::int64_t>(want);
}

}  // namespace kv

#pragma once
// What the signed byte ranges of a signature leave out of its document file.
// A detached signature over a file with bytes appended after signing is
// valid, but it does not speak for those bytes: the user needs to see that.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct RangeCoverage {
  std::int64_t signedBytes = 0;  // both ranges together
  std::int64_t fileBytes = 0;
  // The ranges start at the file's first byte, end at its last, and leave
  // out only the signature value between them (a hex string).
  bool wholeDocument = false;
};

// A signature value is a hex string of some kilobytes; a gap larger than this
// leaves out more than the value, and is not read to find out.
inline constexpr std::int64_t kMaxSignatureValueBytes = 4 << 20;

// Nothing when `byteRange` does not hold four numbers, or they do not fit
// the file at `path` (or it cannot be read).
std::optional<RangeCoverage> MeasureCoverage(const std::string& path, std::string_view byteRange);

}  // namespace kv

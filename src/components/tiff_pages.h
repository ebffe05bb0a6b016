#pragma once
// How many pages of a TIFF we read.
#include <cstdint>

namespace kv {

// Every command visits each page of a TIFF (signature tables, the digest over
// all image data), at a small cost per page. Scanned documents run to
// hundreds or a few thousand pages; a file of more pages than this is no
// document of ours and is refused rather than read at length.
inline constexpr std::uint32_t kMaxTiffPages = 100000;

}  // namespace kv

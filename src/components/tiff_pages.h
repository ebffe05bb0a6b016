#pragma once
// How many pages a TIFF has, and how many we read.
#include <cstdint>
#include <optional>

#include "base/bytes.h"

namespace kv {

// The TIFF components find a page by walking the directory chain from the
// first directory, so reading every page costs time with the square of the
// page count. Scanned documents run to hundreds of pages; a file beyond this
// is refused rather than read for minutes.
inline constexpr std::uint32_t kMaxTiffPages = 2000;

// The number of directories of a little-endian TIFF; nothing when libtiff
// cannot open the bytes.
std::optional<std::uint32_t> CountTiffPages(ByteSpan bytes);

}  // namespace kv

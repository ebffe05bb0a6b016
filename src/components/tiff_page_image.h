#pragma once
// The pages of a TIFF as pictures: their sizes for laying out the document
// view, and one page decoded to RGBA pixels whatever its compression and
// colour model, as far as libtiff's picture reader knows them.
#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytes.h"

namespace kv {

struct TiffPageSize {
  std::uint32_t width = 0;   // pixels
  std::uint32_t height = 0;
  double xDpi = 0;           // 0 when the page does not say
  double yDpi = 0;
};

struct TiffPageImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Bytes rgba;  // rows from the top, 4 bytes a pixel: red, green, blue, alpha
};

// Pages beyond this many pixels are not decoded: a hostile header must not
// make the reader claim gigabytes.
inline constexpr std::uint64_t kMaxTiffPagePixels = 150'000'000;

// One entry per page; nothing unless the bytes are a little-endian TIFF.
std::optional<std::vector<TiffPageSize>> TiffPageSizes(ByteSpan tiff);

// Page `page` (from 1), upright; nothing when it cannot be decoded.
std::optional<TiffPageImage> DecodeTiffPage(ByteSpan tiff, std::uint32_t page);

}  // namespace kv

/*
 * Counts the held TIFF's pages as an int32: 0 without a TIFF, and a larger unsigned count clamped
 * to the int32 maximum.
 */
#include "components/global_block.h"

#include <algorithm>
#include <limits>

#include "components/tiff_document.h"

namespace kv {

std::int32_t GlobalBlock::PageCount() const {
  TiffDocument* tiff = Tiff();
  if (tiff == nullptr) return 0;
  return static_cast<std::int32_t>(
      std::min<std::uint32_t>(tiff->PageCount(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace kv

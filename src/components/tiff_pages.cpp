/*
 * Counts a TIFF's directories from bytes in memory; nothing when they don't open as a TIFF.
 */
#include "components/tiff_pages.h"

#include "components/memory_tiff.h"

namespace kv {

std::optional<std::uint32_t> CountTiffPages(ByteSpan bytes) {
  auto tiff = MemoryTiff::Open(bytes);
  if (!tiff) return std::nullopt;
  return tiff->DirectoryCount();
}

}  // namespace kv

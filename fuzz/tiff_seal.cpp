// The TIFF component on arbitrary file bytes: the check, every page's
// signature table, the rectangles and the embedded PDF.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "components/libtiff_tiff_seal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::GlobalBlock tiff(kv::Bytes(data, data + size));
  kv::LibtiffTiffSeal seal;
  std::int32_t check = -1;
  seal.CheckTiff(tiff, check);

  kv::Bytes bytes;
  std::string identity, timeText;
  std::optional<std::int32_t> status;
  seal.GetSignatureData(tiff, bytes, identity, timeText, status, kv::kEmbeddedPdfIndex);
  for (std::int32_t page = 1; page <= 8; ++page) {
    if (seal.SelectPage(page) < 0) break;
    std::int32_t count = 0;
    if (seal.GetSignatureCount(tiff, count) < 0) continue;
    for (std::int32_t i = 0; i < count && i < 10; ++i) {
      seal.GetSignatureData(tiff, bytes, identity, timeText, status, i);
      kv::MarkRect rect;
      seal.GetSignatureRect(tiff, i, rect);
    }
  }
  return 0;
}

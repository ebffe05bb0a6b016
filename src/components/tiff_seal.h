#pragma once
// The TIFF seal component: the signatures stored with the pages of a TIFF,
// its embedded PDF and the check of its digest. The TIFF travels whole with
// every call; the selected page is the component's only state. Statuses:
// negative = failure.
#include <cstdint>
#include <optional>
#include <string>

#include "base/byte_progress.h"
#include "base/bytes.h"
#include "base/status.h"
#include "components/field_mark.h"
#include "components/global_block.h"

namespace kv {

// GetSignatureData's index for the embedded PDF, and the status it comes with.
inline constexpr std::int32_t kEmbeddedPdfIndex = 999;
inline constexpr std::int32_t kEmbeddedPdfStatus = 0xEF3C;
// A signature whose data is an RSA-encrypted container, not a record.
inline constexpr std::int32_t kEncryptedContainerStatus = 94913;

// CheckTiff answers.
enum TiffCheck : std::int32_t {
  kTiffIntact = 0,
  kTiffModified = 1,
  kTiffNotSigned = 2,
  kTiffInvalid = 3,
};

class TiffSeal {
 public:
  virtual ~TiffSeal() = default;

  // The number of signatures on the selected page (0 when it has none).
  virtual Status GetSignatureCount(const GlobalBlock& tiff, std::int32_t& count) = 0;
  // The index-th signature of the selected page (from 0): its data, identity
  // text, time text and status. Index 999: the embedded PDF with the status
  // 0xEF3C and empty texts.
  virtual Status GetSignatureData(const GlobalBlock& tiff, Bytes& data, std::string& identity,
                                  std::string& timeText, std::optional<std::int32_t>& status,
                                  std::int32_t index) = 0;
  // The index-th signature's rectangle on the selected page, in pixels.
  virtual Status GetSignatureRect(const GlobalBlock& tiff, std::int32_t index, MarkRect& rect) = 0;
  // Page from 1; later calls fail while the TIFF has no such page.
  virtual Status SelectPage(std::int32_t page) = 0;
  // Succeeds whenever there are bytes to check; `result` gets a TiffCheck
  // value (kTiffInvalid also when a page or its image data cannot be read).
  // The bytes hashed are reported to `progress`, of the TIFF's size (a TIFF
  // checked before answers at once, unreported); when it answers to stop,
  // kOperationCancelled (component_status.h) and `result` is left as it was.
  virtual Status CheckTiff(const GlobalBlock& tiff, std::int32_t& result, const ByteProgress& progress = {}) = 0;
};

}  // namespace kv

#pragma once
// The signature table a TIFF page carries in a private tag: a count, then per
// signature its data, identity text, time text, rectangle and status.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "components/field_mark.h"

namespace kv {

// The tags the signing side writes (type UNDEFINED).
inline constexpr std::uint32_t kTagSignatureTable = 65100;  // any signed page
inline constexpr std::uint32_t kTagEmbeddedPdf = 65101;     // first directory
inline constexpr std::uint32_t kTagTiffDigest = 65102;      // first directory

inline constexpr std::size_t kTiffIdentitySize = 30;

struct TiffSignature {
  Bytes data;
  std::string identity;  // user and PC, 15 characters each, blank-padded
  std::string timeText;  // "padid|YYMMDDhhmmss|model"
  MarkRect rect;         // image pixels
  std::int32_t status = 0;
};

// Nothing when the table is cut short or its count promises more entries than
// it holds; bytes after the last entry are ignored.
std::optional<std::vector<TiffSignature>> ParseSignatureTable(ByteSpan table);

}  // namespace kv

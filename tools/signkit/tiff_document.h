#pragma once
// Builds a little-endian TIFF from a description: grey pages with the
// signatures drawn in, a signature table (tag 65100) on each page that has
// signatures, the embedded PDF (65101) and the digest (65102) on page 1.
#include <string>

#include "base/bytes.h"
#include "description.h"
#include "keys.h"

namespace kv::signkit {

inline constexpr std::uint16_t kTagSignatureTable = 65100;
inline constexpr std::uint16_t kTagEmbeddedPdf = 65101;
inline constexpr std::uint16_t kTagDigest = 65102;
inline constexpr std::uint32_t kStatusContainer = 94913;

Bytes BuildTiff(const TiffSpec& spec, const KeyPair& pair, const FormatKeySettings& formatKeys, std::string* error);

}  // namespace kv::signkit

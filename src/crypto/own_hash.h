#pragma once
// The whole-document hash that the signing side keeps inside a document,
// behind the marker "/valdroneCrypt (": 128 lower-case hex digits of the
// SHA-512 of the file as it was with a fixed filler in their place.
#include <cstdint>

#include "base/byte_progress.h"
#include "base/bytes.h"
#include "base/read_only_file.h"
#include "base/status.h"
#include "crypto/format_keys.h"

namespace kv {

inline constexpr Status kOwnHashNoMarker = static_cast<Status>(0x88888888u);
inline constexpr Status kOwnHashDiffers = static_cast<Status>(0x88888889u);

// Checks the hash in `document`, a private copy of the whole file: the stored
// hash is replaced by the filler in place before the digest is taken.
// kOk when it matches, kOwnHashNoMarker, kOwnHashDiffers, or kFail for an
// empty document or a marker without a well-formed hash behind it.
// The filler comes from `keys`.
Status CheckOwnHash(std::uint8_t* document, std::size_t size, const FormatKeySettings& keys, bool& markerFound);
inline Status CheckOwnHash(Bytes& document, const FormatKeySettings& keys, bool& markerFound) {
  return CheckOwnHash(document.data(), document.size(), keys, markerFound);
}
// The same check on a file, read in large pieces instead of copied whole;
// kOwnHashUnreadable when the file cannot be read to its end. The reading is
// reported to `progress`; kOwnHashStopped when it answered to stop.
inline constexpr Status kOwnHashUnreadable = static_cast<Status>(0x8888888Au);
inline constexpr Status kOwnHashStopped = static_cast<Status>(0x8888888Bu);
Status CheckOwnHash(const ReadOnlyFile& file, const FormatKeySettings& keys, bool& markerFound,
                    const ByteProgress& progress = {});

}  // namespace kv

#include "crypto/own_hash.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "crypto/format_keys.h"
#include "base/hex.h"

namespace kv {
namespace {

constexpr std::string_view kMarker = "/valdroneCrypt (";
constexpr std::size_t kHashLength = 128;                          // hex digits
constexpr std::size_t kClosingOffset = 16 + kHashLength;          // the ")" behind them
constexpr std::size_t kMinTextLength = 49;                        // before any NUL

}  // namespace

Status CheckOwnHash(std::uint8_t* document, std::size_t size, bool& markerFound) {
  markerFound = false;
  if (document == nullptr || size == 0) return kFail;

  std::uint8_t* end = document + size;
  ByteSpan marker = AsBytes(kMarker);
  std::uint8_t* hit = std::search(document, end, marker.begin(), marker.end());
  if (hit == end) return kOwnHashNoMarker;
  markerFound = true;

  std::size_t at = static_cast<std::size_t>(hit - document);
  std::size_t left = size - at;
  const void* nul = std::memchr(hit, 0, std::min(left, kMinTextLength));
  if (nul != nullptr || left < kMinTextLength) return kFail;
  if (left <= kClosingOffset || hit[kClosingOffset] != ')') return kFail;

  std::uint8_t* stored = document + at + kMarker.size();
  std::string storedHash(reinterpret_cast<const char*>(stored), kHashLength);
  SecretBytes filler = DecipheredFiller();
  if (filler.size() < kHashLength) return kFail;
  std::memcpy(stored, filler.data(), kHashLength);

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (EVP_Digest(document, size, digest, &digestLength, EVP_sha512(), nullptr) != 1) return kFail;
  return ToHex(ByteSpan(digest, digestLength), false) == storedHash ? kOk : kOwnHashDiffers;
}

}  // namespace kv

#include "crypto/own_hash.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/hex.h"
#include "base/openssl_handles.h"
#include "crypto/format_keys.h"

namespace kv {
namespace {

constexpr std::string_view kMarker = "/valdroneCrypt (";
constexpr std::size_t kHashLength = 128;                          // hex digits
constexpr std::size_t kClosingOffset = 16 + kHashLength;          // the ")" behind them
constexpr std::size_t kMinTextLength = 49;                        // before any NUL
constexpr std::size_t kReadSize = 1u << 20;                       // a file is read in pieces this large

// The stored hash behind a marker, from the bytes that start at the marker
// (`left` of them stand in the document from there); nothing when the text
// there is not a well-formed hash.
std::optional<std::string> StoredHash(ByteSpan fromMarker, std::size_t left) {
  const void* nul = std::memchr(fromMarker.data(), 0, std::min(left, kMinTextLength));
  if (nul != nullptr || left < kMinTextLength) return std::nullopt;
  if (left <= kClosingOffset || fromMarker[kClosingOffset] != ')') return std::nullopt;
  return std::string(AsText(fromMarker.subspan(kMarker.size(), kHashLength)));
}

Status Compare(const unsigned char* digest, unsigned int length, const std::string& stored) {
  return ToHex(ByteSpan(digest, length), false) == stored ? kOk : kOwnHashDiffers;
}

}  // namespace

Status CheckOwnHash(std::uint8_t* document, std::size_t size, const FormatKeySettings& keys,
                    bool& markerFound) {
  markerFound = false;
  if (document == nullptr || size == 0) return kFail;

  std::uint8_t* end = document + size;
  ByteSpan marker = AsBytes(kMarker);
  std::uint8_t* hit = std::search(document, end, marker.begin(), marker.end());
  if (hit == end) return kOwnHashNoMarker;
  markerFound = true;

  std::size_t at = static_cast<std::size_t>(hit - document);
  std::optional<std::string> storedHash = StoredHash(ByteSpan(hit, size - at), size - at);
  if (!storedHash) return kFail;
  SecretBytes filler = DecipheredFiller(keys);
  if (filler.size() < kHashLength) return kFail;
  std::memcpy(document + at + kMarker.size(), filler.data(), kHashLength);

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (EVP_Digest(document, size, digest, &digestLength, EVP_sha512(), nullptr) != 1) return kFail;
  return Compare(digest, digestLength, *storedHash);
}

Status CheckOwnHash(const ReadOnlyFile& file, const FormatKeySettings& keys, bool& markerFound,
                    const ByteProgress& progress) {
  markerFound = false;
  const std::uint64_t size = file.size();
  if (size == 0) return kFail;
  // Two passes over the file: the search for the marker, then the digest.
  ByteProgressMeter meter(progress, 2 * size);

  // The first marker, found piece by piece; pieces overlap by the marker's
  // length less one, so that none is missed at a seam.
  Bytes piece(static_cast<std::size_t>(std::min<std::uint64_t>(size, kReadSize)));
  std::optional<std::uint64_t> at;
  for (std::uint64_t offset = 0; offset < size && !at;) {
    if (!meter.Reached(offset)) return kOwnHashStopped;
    std::int64_t n = file.ReadAt(offset, piece.data(), piece.size());
    if (n <= 0) return kOwnHashUnreadable;
    std::string_view text = AsText(ByteSpan(piece.data(), static_cast<std::size_t>(n)));
    std::size_t hit = text.find(kMarker);
    if (hit != std::string_view::npos) at = offset + hit;
    if (offset + static_cast<std::uint64_t>(n) >= size) break;
    offset += static_cast<std::uint64_t>(n) - (kMarker.size() - 1);
  }
  if (!at) return kOwnHashNoMarker;
  markerFound = true;

  std::uint8_t window[kClosingOffset + 1];
  const std::size_t left = static_cast<std::size_t>(std::min<std::uint64_t>(size - *at, sizeof window));
  if (file.ReadAt(*at, window, left) != static_cast<std::int64_t>(left)) return kOwnHashUnreadable;
  std::optional<std::string> storedHash = StoredHash(ByteSpan(window, left), static_cast<std::size_t>(size - *at));
  if (!storedHash) return kFail;
  SecretBytes filler = DecipheredFiller(keys);
  if (filler.size() < kHashLength) return kFail;

  // The whole file with the filler read in place of the stored hash.
  EvpMdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr) != 1) return kFail;
  const std::uint64_t hashStart = *at + kMarker.size();
  for (std::uint64_t offset = 0; offset < size;) {
    if (!meter.Reached(size + offset)) return kOwnHashStopped;
    if (offset == hashStart) {
      if (EVP_DigestUpdate(ctx.get(), filler.data(), kHashLength) != 1) return kFail;
      offset += kHashLength;
      continue;
    }
    const std::uint64_t until = offset < hashStart ? hashStart : size;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(until - offset, piece.size()));
    if (file.ReadAt(offset, piece.data(), n) != static_cast<std::int64_t>(n)) return kOwnHashUnreadable;
    if (EVP_DigestUpdate(ctx.get(), piece.data(), n) != 1) return kFail;
    offset += n;
  }
  if (!meter.Reached(2 * size)) return kOwnHashStopped;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &digestLength) != 1) return kFail;
  return Compare(digest, digestLength, *storedHash);
}

}  // namespace kv

#pragma once
// The SD2 blob of signature data of version "11": an RSA-OAEP wrapped content
// key followed by AES-256-GCM sealed items. Shared by the pad library (which
// opens blobs) and its writing side (which builds them).
//
//   "VSD2" u16 version=1 u16 K  K bytes wrapped key  u16 item count
//   items: u32 bit, u32 n, 12-byte nonce, n bytes ciphertext, 16-byte tag
//   (the additional data of each item is its own 8 header bytes)
#include <cstdint>
#include <vector>

#include "base/bytes.h"
#include "crypto/pad_library.h"

namespace kv {

inline constexpr std::uint8_t kSd2Magic[4] = {'V', 'S', 'D', '2'};
inline constexpr std::uint16_t kSd2Version = 1;
inline constexpr std::size_t kSd2ContentKeySize = 32;
inline constexpr std::size_t kSd2NonceSize = 12;
inline constexpr std::size_t kSd2TagSize = 16;
inline constexpr std::size_t kSd2ItemHeaderSize = 8;
inline constexpr std::size_t kSd2ItemOverhead = kSd2ItemHeaderSize + kSd2NonceSize + kSd2TagSize;

// The item bits and result codes are the pad library's (crypto/pad_library.h).

struct Sd2Item {
  std::uint32_t bit = 0;
  ByteSpan header;  // the 8 bytes (bit, n): the item's additional data
  ByteSpan nonce;
  ByteSpan ciphertext;
  ByteSpan tag;
};

struct Sd2Blob {
  ByteSpan wrappedKey;
  std::vector<Sd2Item> items;  // in blob order; spans point into the parsed bytes
  const Sd2Item* Find(std::uint32_t bit) const;
};

// Reads the layout; nothing is decrypted. Fails for a wrong magic or version,
// lengths that run past the end, bytes after the last item, a missing
// container and an item that appears twice. Items of unknown bits are kept.
bool ParseSd2Blob(ByteSpan bytes, Sd2Blob& blob);

// AES-256-GCM of one item under the content key. SealSd2Item appends the
// whole item (header, nonce, ciphertext, tag) to `out`.
bool SealSd2Item(ByteSpan contentKey, std::uint32_t bit, ByteSpan plain, ByteSpan nonce,
                 Bytes& out);
bool OpenSd2Item(ByteSpan contentKey, const Sd2Item& item, Bytes& plain);

}  // namespace kv

/*
 * Reads and writes the SD2 blob layout. ParseSd2Blob copies nothing: every span in the resulting
 * Sd2Blob points into the caller's bytes, so those bytes must outlive the blob. SealSd2Item writes
 * one item in exactly the layout the parser reads back, and OpenSd2Item reverses it. Both use
 * AES-256-GCM with the item's own 8 header bytes as additional data, so a changed bit or length
 * makes opening fail. No function here touches the wrapped key beyond slicing it out.
 */
#include "components/sd2_format.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/openssl_handles.h"

namespace kv {

// A linear search in blob order. For a parsed blob at most one item can match, because
// ParseSd2Blob rejects a repeated bit.
const Sd2Item* Sd2Blob::Find(std::uint32_t bit) const {
  for (const auto& item : items) {
    if (item.bit == bit) return &item;
  }
  return nullptr;
}

bool ParseSd2Blob(ByteSpan bytes, Sd2Blob& blob) {
  // Reset first, so nothing from an earlier parse survives into this one.
  blob = {};
  std::size_t pos = 0;
  // Comparing n with the bytes left, rather than pos + n with the size, cannot overflow even for a
  // u32 length taken from an item header; pos never exceeds the size.
  auto take = [&](std::size_t n, ByteSpan& out) {
    if (n > bytes.size() - pos) return false;
    out = bytes.subspan(pos, n);
    pos += n;
    return true;
  };
  ByteSpan field;
  // The 8-byte preamble: 4 magic bytes, the u16 version, then the u16 length of the wrapped key.
  if (!take(8, field) || !std::equal(field.begin(), field.begin() + 4, kSd2Magic) ||
      ReadU16(field.data() + 4) != kSd2Version) {
    return false;
  }
  const std::size_t keyLength = ReadU16(field.data() + 6);
  if (!take(keyLength, blob.wrappedKey) || !take(2, field)) return false;
  const std::size_t count = ReadU16(field.data());
  // Reserve only what the remaining bytes can hold, whatever the count says.
  blob.items.reserve(std::min(count, (bytes.size() - pos) / kSd2ItemOverhead));
  // Each item takes 8 + 12 + n + 16 bytes; an item with n = 5 consumes 41.
  for (std::size_t i = 0; i < count; ++i) {
    Sd2Item item;
    if (!take(kSd2ItemHeaderSize, item.header)) return false;
    item.bit = ReadU32(item.header.data());
    const std::size_t n = ReadU32(item.header.data() + 4);
    if (!take(kSd2NonceSize, item.nonce) || !take(n, item.ciphertext) ||
        !take(kSd2TagSize, item.tag)) {
      return false;
    }
    // A bit already seen fails the whole parse rather than shadowing the first item.
    if (blob.Find(item.bit) != nullptr) return false;
    blob.items.push_back(item);
  }
  // The blob must end exactly after the last item and must hold a container item; the blob is
  // cleared here so a caller never sees these items.
  if (pos != bytes.size() || blob.Find(kSd2Container) == nullptr) {
    blob = {};
    return false;
  }
  return true;
}

bool SealSd2Item(ByteSpan contentKey, std::uint32_t bit, ByteSpan plain, ByteSpan nonce,
                 Bytes& out) {
  // The item length is written as a u32 together with the overhead, and EVP_EncryptUpdate takes an
  // int, so plain must fit both.
  if (contentKey.size() != kSd2ContentKeySize || nonce.size() != kSd2NonceSize ||
      plain.size() > std::numeric_limits<std::uint32_t>::max() - kSd2ItemOverhead ||
      plain.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  EvpCipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  const std::size_t start = out.size();
  // The room is made first and filled in place. For example, with start = 100 and 5 plain bytes,
  // out grows to 141: header 100–107, nonce 108–119, ciphertext 120–124, tag 125–140.
  out.resize(start + kSd2ItemOverhead + plain.size());
  std::uint8_t* header = out.data() + start;
  WriteU32(header, bit);
  WriteU32(header + 4, static_cast<std::uint32_t>(plain.size()));
  std::memcpy(header + kSd2ItemHeaderSize, nonce.data(), kSd2NonceSize);
  std::uint8_t* cipher = header + kSd2ItemHeaderSize + kSd2NonceSize;
  int len = 0;
  // The header goes in first as additional data (null output). GCM has no padding, so Final writes
  // nothing and the tag lands right after plain.size() bytes of ciphertext.
  bool ok =
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, contentKey.data(), nonce.data()) ==
          1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, header, kSd2ItemHeaderSize) == 1 &&
      EVP_EncryptUpdate(ctx.get(), cipher, &len, plain.data(), static_cast<int>(plain.size())) ==
          1 &&
      EVP_EncryptFinal_ex(ctx.get(), cipher + len, &len) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kSd2TagSize, cipher + plain.size()) == 1;
  // Any OpenSSL failure shrinks out back to its former size, so the bytes before start are kept
  // and no half item remains.
  if (!ok) out.resize(start);
  return ok;
}

bool OpenSd2Item(ByteSpan contentKey, const Sd2Item& item, Bytes& plain) {
  plain.clear();
  if (contentKey.size() != kSd2ContentKeySize ||
      item.ciphertext.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  EvpCipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  Bytes out(item.ciphertext.size());
  // A mutable copy, because the SET_TAG control takes a non-const pointer.
  Bytes tag(item.tag.begin(), item.tag.end());
  int len = 0;
  // The expected tag must be set before DecryptFinal, which is where a mismatch in tag, header or
  // ciphertext is reported.
  bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, contentKey.data(),
                               item.nonce.data()) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &len, item.header.data(),
                              static_cast<int>(item.header.size())) == 1 &&
            EVP_DecryptUpdate(ctx.get(), out.data(), &len, item.ciphertext.data(),
                              static_cast<int>(item.ciphertext.size())) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kSd2TagSize, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), out.data() + len, &len) == 1;
  // Wiped so that unauthenticated plaintext does not stay in memory; plain stays empty on every
  // failure.
  if (!ok) {
    SecureWipe(out);
    return false;
  }
  plain = std::move(out);
  return true;
}

}  // namespace kv

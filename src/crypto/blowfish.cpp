/*
 * Blowfish ECB over blocks whose halves are stored little-endian: the bytes are swapped per 32-bit
 * word, run through a library cipher and swapped back. Decryption prefers an OpenSSL BF-ECB
 * context and falls back to Crypto++ when that cannot be set up; encryption uses Crypto++.
 * BlowfishDecryptor keeps one key schedule for many calls, while the free functions build one per
 * call.
 */
#include "crypto/blowfish.h"

#include <cryptopp/blowfish.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <cstring>

#include "base/openssl_handles.h"
#include "crypto/pkcs12_file.h"

namespace kv {
namespace {

// Crypto++ and OpenSSL read each half big-endian; the documents store them
// little-endian.
void SwapHalves(std::uint8_t* data, std::size_t length) {
  // Called here only with whole blocks, so no partial word is left over.
  for (std::size_t at = 0; at + 4 <= length; at += 4) {
    std::uint32_t half;
    std::memcpy(&half, data + at, 4);
    half = __builtin_bswap32(half);
    std::memcpy(data + at, &half, 4);
  }
}

bool UsableKey(const std::uint8_t* key, std::size_t keyLength) {
  // Blowfish keys run from 32 to 448 bits, 4 to 56 bytes.
  return key != nullptr && keyLength >= 4 && keyLength <= 56;
}

// The whole blocks in one call: the halves turned over once for all blocks.
template <typename Cipher>
void RunEcb(const Cipher& cipher, const std::uint8_t* input, std::size_t length, std::uint8_t* output) {
  const std::size_t whole = length / 8 * 8;
  if (whole == 0) return;
  // The whole blocks are copied first so the cipher works in place on output; output past them is
  // not written.
  if (output != input) std::memmove(output, input, whole);
  SwapHalves(output, whole);
  cipher.AdvancedProcessBlocks(output, nullptr, output, whole, 0);
  SwapHalves(output, whole);
}

}  // namespace

// OpenSSL's Blowfish (of its legacy provider) runs at twice the speed of
// Crypto++'s; Crypto++ stands in where that provider cannot be loaded. Both
// keep the key schedule in memory they wipe when it goes.
struct BlowfishDecryptor::Schedule {
  EvpCipherCtxPtr openssl;
  std::optional<CryptoPP::Blowfish::Decryption> cryptopp;
};

namespace {

EvpCipherCtxPtr OpensslBlowfish(ByteSpan key) {
  EnsureLegacyAlgorithms();
  std::unique_ptr<EVP_CIPHER, OpensslDeleter<EVP_CIPHER, EVP_CIPHER_free>> cipher(
      EVP_CIPHER_fetch(nullptr, "BF-ECB", nullptr));
  EvpCipherCtxPtr ctx(cipher ? EVP_CIPHER_CTX_new() : nullptr);
  // The key length must be set before the key is given, since BF-ECB starts with a fixed default
  // length. Padding is off so each update returns exactly the blocks fed in.
  const bool ready = ctx && EVP_DecryptInit_ex2(ctx.get(), cipher.get(), nullptr, nullptr, nullptr) == 1 &&
                     EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size())) == 1 &&
                     EVP_DecryptInit_ex2(ctx.get(), nullptr, key.data(), nullptr, nullptr) == 1 &&
                     EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1;
  // A failed fetch or init leaves entries on OpenSSL's error queue; they are cleared so the
  // fallback leaves nothing behind for later error checks.
  ERR_clear_error();
  return ready ? std::move(ctx) : nullptr;
}

}  // namespace

std::unique_ptr<BlowfishDecryptor> BlowfishDecryptor::Make(ByteSpan key) {
  if (!UsableKey(key.data(), key.size())) return nullptr;
  auto schedule = std::make_unique<Schedule>();
  schedule->openssl = OpensslBlowfish(key);
  // Only one of the two schedules is made; DecryptEcb picks by whether cryptopp is set.
  if (!schedule->openssl) schedule->cryptopp.emplace(key.data(), key.size());
  return std::unique_ptr<BlowfishDecryptor>(new BlowfishDecryptor(std::move(schedule)));
}

BlowfishDecryptor::BlowfishDecryptor(std::unique_ptr<Schedule> schedule) : schedule_(std::move(schedule)) {}
BlowfishDecryptor::~BlowfishDecryptor() = default;

void BlowfishDecryptor::DecryptEcb(const std::uint8_t* input, std::size_t length, std::uint8_t* output) const {
  if (length == 0 || input == nullptr || output == nullptr) return;
  if (schedule_->cryptopp) {
    RunEcb(*schedule_->cryptopp, input, length, output);
    return;
  }
  const std::size_t whole = length / 8 * 8;
  if (whole == 0) return;
  if (output != input) std::memmove(output, input, whole);
  SwapHalves(output, whole);
  // ECB without padding keeps no state between calls; large input goes in pieces.
  for (std::size_t at = 0; at < whole;) {
    // EVP_DecryptUpdate takes an int length, so pieces are capped at the largest multiple of 8
    // within INT_MAX and stay whole blocks.
    const int n = static_cast<int>(std::min<std::size_t>(whole - at, INT_MAX / 8 * 8));
    int written = 0;
    EVP_DecryptUpdate(schedule_->openssl.get(), output + at, &written, output + at, n);
    at += static_cast<std::size_t>(n);
  }
  SwapHalves(output, whole);
}

bool BlowfishDecryptEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                        std::size_t length, std::uint8_t* output) {
  if (!UsableKey(key, keyLength)) return false;
  if (length == 0) return true;
  if (input == nullptr || output == nullptr) return false;
  // Make cannot return null here, as the key was checked above.
  BlowfishDecryptor::Make(ByteSpan(key, keyLength))->DecryptEcb(input, length, output);
  return true;
}

bool BlowfishEncryptEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                        std::size_t length, std::uint8_t* output) {
  if (!UsableKey(key, keyLength)) return false;
  if (length == 0) return true;
  if (input == nullptr || output == nullptr) return false;
  CryptoPP::Blowfish::Encryption cipher(key, keyLength);
  RunEcb(cipher, input, length, output);
  return true;
}

}  // namespace kv

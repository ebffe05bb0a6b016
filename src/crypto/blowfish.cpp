#include "crypto/blowfish.h"

#include <cryptopp/blowfish.h>

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

// Crypto++ reads each half big-endian; the documents store them little-endian.
void SwapHalves(std::uint8_t* data, std::size_t length) {
  for (std::size_t at = 0; at + 4 <= length; at += 4) std::reverse(data + at, data + at + 4);
}

bool UsableKey(const std::uint8_t* key, std::size_t keyLength) {
  return key != nullptr && keyLength >= 4 && keyLength <= 56;
}

// The whole blocks in one call: the halves turned over once for all blocks.
template <typename Cipher>
void RunEcb(const Cipher& cipher, const std::uint8_t* input, std::size_t length, std::uint8_t* output) {
  const std::size_t whole = length / 8 * 8;
  if (whole == 0) return;
  if (output != input) std::memmove(output, input, whole);
  SwapHalves(output, whole);
  cipher.AdvancedProcessBlocks(output, nullptr, output, whole, 0);
  SwapHalves(output, whole);
}

}  // namespace

// Crypto++ keeps the boxes in secure blocks, which it wipes when they go.
struct BlowfishDecryptor::Schedule {
  CryptoPP::Blowfish::Decryption cipher;
};

std::unique_ptr<BlowfishDecryptor> BlowfishDecryptor::Make(ByteSpan key) {
  if (!UsableKey(key.data(), key.size())) return nullptr;
  auto schedule = std::make_unique<Schedule>();
  schedule->cipher.SetKey(key.data(), key.size());
  return std::unique_ptr<BlowfishDecryptor>(new BlowfishDecryptor(std::move(schedule)));
}

BlowfishDecryptor::BlowfishDecryptor(std::unique_ptr<Schedule> schedule) : schedule_(std::move(schedule)) {}
BlowfishDecryptor::~BlowfishDecryptor() = default;

void BlowfishDecryptor::DecryptEcb(const std::uint8_t* input, std::size_t length, std::uint8_t* output) const {
  if (length == 0 || input == nullptr || output == nullptr) return;
  RunEcb(schedule_->cipher, input, length, output);
}

bool BlowfishDecryptEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                        std::size_t length, std::uint8_t* output) {
  if (!UsableKey(key, keyLength)) return false;
  if (length == 0) return true;
  if (input == nullptr || output == nullptr) return false;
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

#include "crypto/blowfish.h"

#include <cryptopp/blowfish.h>

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

// Crypto++ reads each half big-endian; the documents store them little-endian.
void SwapHalves(std::uint8_t* block) {
  std::reverse(block, block + 4);
  std::reverse(block + 4, block + 8);
}

bool UsableKey(const std::uint8_t* key, std::size_t keyLength) {
  return key != nullptr && keyLength >= 4 && keyLength <= 56;
}

template <typename Cipher>
void RunEcb(const Cipher& cipher, const std::uint8_t* input, std::size_t length, std::uint8_t* output) {
  std::uint8_t block[8];
  for (std::size_t offset = 0; offset + 8 <= length; offset += 8) {
    std::memcpy(block, input + offset, 8);
    SwapHalves(block);
    cipher.ProcessBlock(block);
    SwapHalves(block);
    std::memcpy(output + offset, block, 8);
  }
  std::fill(block, block + 8, 0);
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

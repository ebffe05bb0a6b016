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

template <typename Cipher>
bool RunEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
            std::size_t length, std::uint8_t* output) {
  if (key == nullptr || keyLength < 4 || keyLength > 56) return false;
  if (length == 0) return true;
  if (input == nullptr || output == nullptr) return false;
  Cipher cipher(key, keyLength);
  std::uint8_t block[8];
  for (std::size_t offset = 0; offset + 8 <= length; offset += 8) {
    std::memcpy(block, input + offset, 8);
    SwapHalves(block);
    cipher.ProcessBlock(block);
    SwapHalves(block);
    std::memcpy(output + offset, block, 8);
  }
  std::fill(block, block + 8, 0);
  return true;
}

}  // namespace

bool BlowfishDecryptEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                        std::size_t length, std::uint8_t* output) {
  return RunEcb<CryptoPP::Blowfish::Decryption>(key, keyLength, input, length, output);
}

bool BlowfishEncryptEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                        std::size_t length, std::uint8_t* output) {
  return RunEcb<CryptoPP::Blowfish::Encryption>(key, keyLength, input, length, output);
}

}  // namespace kv

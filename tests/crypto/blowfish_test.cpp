// The keyed Blowfish decryptor against Crypto++'s Blowfish as the reference,
// over keys of every allowed length and data of any length.
#include <cryptopp/blowfish.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "crypto/blowfish.h"

namespace kv {
namespace {

// Crypto++ on the same little-endian halves as the documents store them.
Bytes Reference(const Bytes& key, Bytes data) {
  CryptoPP::Blowfish::Decryption cipher(key.data(), key.size());
  for (std::size_t at = 0; at + 8 <= data.size(); at += 8) {
    std::reverse(data.begin() + at, data.begin() + at + 4);
    std::reverse(data.begin() + at + 4, data.begin() + at + 8);
    cipher.ProcessBlock(data.data() + at);
    std::reverse(data.begin() + at, data.begin() + at + 4);
    std::reverse(data.begin() + at + 4, data.begin() + at + 8);
  }
  return data;
}

TEST(BlowfishDecryptor, AgreesWithCryptoppForEveryKeyLength) {
  std::mt19937 rng(9);
  for (std::size_t keyLength = 4; keyLength <= 56; ++keyLength) {
    Bytes key(keyLength);
    for (auto& b : key) b = static_cast<std::uint8_t>(rng());
    auto decryptor = BlowfishDecryptor::Make(key);
    ASSERT_TRUE(decryptor) << keyLength;
    for (std::size_t length : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{13}, std::size_t{4096}}) {
      Bytes data(length);
      for (auto& b : data) b = static_cast<std::uint8_t>(rng());
      Bytes out(length, 0xee);
      decryptor->DecryptEcb(data.data(), data.size(), out.data());
      Bytes expected = Reference(key, data);
      // A tail shorter than a block is left as the output had it.
      std::copy(out.begin() + static_cast<std::ptrdiff_t>(length / 8 * 8), out.end(),
                expected.begin() + static_cast<std::ptrdiff_t>(length / 8 * 8));
      EXPECT_EQ(out, expected) << keyLength << " / " << length;
      decryptor->DecryptEcb(data.data(), data.size(), data.data());  // in place
      EXPECT_TRUE(std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length / 8 * 8),
                             expected.begin()));
    }
  }
  EXPECT_FALSE(BlowfishDecryptor::Make(Bytes(3)));
  EXPECT_FALSE(BlowfishDecryptor::Make(Bytes(57)));
}

}  // namespace
}  // namespace kv

#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include "crypto/decrypt_rsa.h"

namespace kv {
namespace {

constexpr std::size_t kMaxBlockLength = 512;  // 4096-bit modulus

}  // namespace

Status DecryptWithPemKey(Bytes& plain, ByteSpan encrypted, ByteSpan key) {
  SecureWipe(plain);
  plain.clear();
  if (encrypted.empty() || key.empty()) return kFail;
  Bytes out;
  try {
    CryptoPP::ArraySource source(key.data(), key.size(), true);
    CryptoPP::RSAES_PKCS1v15_Decryptor decryptor(source);
    CryptoPP::AutoSeededRandomPool random;  // for blinding
    const std::size_t blockLength = decryptor.FixedCiphertextLength();
    if (blockLength == 0 || blockLength % 8 != 0 || blockLength > kMaxBlockLength ||
        encrypted.size() % blockLength != 0) {
      return kFail;
    }
    out.reserve(encrypted.size());
    CryptoPP::SecByteBlock message(decryptor.FixedMaxPlaintextLength());
    for (std::size_t pos = 0; pos < encrypted.size(); pos += blockLength) {
      const CryptoPP::DecodingResult result =
          decryptor.Decrypt(random, encrypted.data() + pos, blockLength, message.data());
      if (!result.isValidCoding || result.messageLength > message.size()) {
        SecureWipe(out);
        return kFail;
      }
      out.insert(out.end(), message.begin(), message.begin() + result.messageLength);
    }
  } catch (const std::exception&) {  // Crypto++ errors (a broken key) and allocation failures
    SecureWipe(out);
    return kFail;
  }
  plain = std::move(out);
  return kOk;
}

}  // namespace kv

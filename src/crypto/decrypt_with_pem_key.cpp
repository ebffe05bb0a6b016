/*
 * Checks the loaded RSA key's block length and that the input is made of whole blocks, then hands
 * every block to the PKCS #1 decoder; the byte-span form loads the key first.
 */
#include "crypto/decrypt_rsa.h"
#include "crypto/rsa_blocks.h"

namespace kv {
namespace {

constexpr std::size_t kMaxBlockLength = 512;  // 4096-bit modulus

}  // namespace

Status DecryptWithPemRsaKey(Bytes& plain, ByteSpan encrypted, EVP_PKEY* key) {
  SecureWipe(plain);
  plain.clear();
  const int size = key ? EVP_PKEY_get_size(key) : 0;
  if (encrypted.empty() || size <= 0) return kFail;
  const std::size_t blockLength = static_cast<std::size_t>(size);
  // Example: a 2048-bit key gives 256-byte blocks, so 512 input bytes pass and 500 fail.
  if (blockLength % 8 != 0 || blockLength > kMaxBlockLength || encrypted.size() % blockLength != 0)
    return kFail;
  Bytes out;
  if (!DecryptPkcs1Blocks(key, encrypted, out)) return kFail;
  plain = std::move(out);
  return kOk;
}

Status DecryptWithPemKey(Bytes& plain, ByteSpan encrypted, ByteSpan key) {
  SecureWipe(plain);
  plain.clear();
  if (encrypted.empty() || key.empty()) return kFail;
  return DecryptWithPemRsaKey(plain, encrypted, LoadPkcs8RsaKey(key).get());
}

}  // namespace kv

/*
 * Opens a PKCS #12 file, takes its RSA key and decrypts the whole blocks that fit; the key form
 * can also be called with a key that was already taken from the file.
 */
#include "crypto/decrypt_rsa.h"
#include "crypto/key_file.h"
#include "crypto/rsa_blocks.h"

namespace kv {

Status DecryptWithPfxKey(EVP_PKEY* key, ByteSpan encrypted, Bytes& plain) {
  SecureWipe(plain);
  plain.clear();
  const int size = key ? EVP_PKEY_get_size(key) : 0;
  if (size <= 0) return kFail;
  const std::size_t blockLength = static_cast<std::size_t>(size);
  // Example: a 256-byte block length and 600 input bytes give two blocks, and the last 88 bytes
  // are dropped.
  const std::size_t blocks = encrypted.size() / blockLength;
  if (blocks == 0) return kFail;
  Bytes out;
  if (!DecryptPkcs1Blocks(key, encrypted.first(blocks * blockLength), out)) return kFail;
  plain = std::move(out);
  return kOk;
}

Status DecryptWithPfx(ByteSpan key, ByteSpan encrypted, std::string_view password, Bytes& plain) {
  SecureWipe(plain);
  plain.clear();
  if (IsPfxBlob(key) != kOk) return kFail;
  Pkcs12Contents contents;
  if (!OpenPkcs12(key, password, contents)) return kFail;
  return DecryptWithPfxKey(Pkcs12RsaKey(contents), encrypted, plain);
}

}  // namespace kv

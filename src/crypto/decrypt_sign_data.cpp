#include "crypto/command_keys.h"
#include "crypto/decrypt_rsa.h"
#include "crypto/key_file.h"
#include "crypto/rsa_blocks.h"

namespace kv {
namespace {

// The choice of path once the key is at hand (null when it did not open).
Status DecryptWithKey(ByteSpan encrypted, bool isPfx, EVP_PKEY* key, Bytes& plain) {
  if (!isPfx) return DecryptWithPemRsaKey(plain, encrypted, key);
  Bytes result;
  const Status status = DecryptWithPfxKey(key, encrypted, result);
  if (status == kOk) {
    SecureWipe(plain);
    plain = std::move(result);
  }
  return status;
}

// Nothing to decrypt, no key, or more blocks than any record has.
bool RefusedInput(ByteSpan encrypted, ByteSpan key, Bytes& plain) {
  if (!encrypted.empty() && !key.empty() && encrypted.size() <= kMaxRecordCiphertextBytes) return false;
  SecureWipe(plain);
  plain.clear();
  return true;
}

}  // namespace

Status DecryptSignData(ByteSpan encrypted, ByteSpan key, bool isPfx, Bytes& plain,
                       std::string_view password) {
  if (RefusedInput(encrypted, key, plain)) return kFail;
  if (!isPfx) return DecryptWithKey(encrypted, false, LoadPkcs8RsaKey(key).get(), plain);
  Pkcs12Contents contents;
  const bool opened = IsPfxBlob(key) == kOk && OpenPkcs12(key, password, contents);
  return DecryptWithKey(encrypted, true, opened ? Pkcs12RsaKey(contents) : nullptr, plain);
}

Status DecryptSignData(ByteSpan encrypted, CommandKeys& keys, Bytes& plain) {
  if (RefusedInput(encrypted, keys.keyBytes(), plain)) return kFail;
  return DecryptWithKey(encrypted, keys.isPfx(), keys.RsaKey(), plain);
}

}  // namespace kv

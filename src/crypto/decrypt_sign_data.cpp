#include "crypto/decrypt_rsa.h"

namespace kv {

Status DecryptSignData(ByteSpan encrypted, ByteSpan key, bool isPfx, Bytes& plain,
                       const std::string& password) {
  if (encrypted.empty() || key.empty() || encrypted.size() > kMaxRecordCiphertextBytes) {
    SecureWipe(plain);
    plain.clear();
    return kFail;
  }
  if (!isPfx) return DecryptWithPemKey(plain, encrypted, key);
  Bytes result;
  const Status status = DecryptWithPfx(key, encrypted, password, result);
  if (status == kOk) {
    SecureWipe(plain);
    plain = std::move(result);
  }
  return status;
}

}  // namespace kv

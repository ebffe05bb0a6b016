#pragma once
// The "Standard" method: Blowfish under the Standard format key, no key file.
#include "base/bytes.h"
#include "base/status.h"
#include "crypto/format_ciphers.h"

namespace kv {

// Decrypts whole 8-byte blocks; a shorter tail counts as zero-padded, so the
// plaintext is the input length rounded up to a multiple of 8. kFail for no
// input. `ciphers` keeps the key schedule for the command's further fields.
Status DecryptStandard(ByteSpan encrypted, Bytes& plain, FormatCiphers& ciphers);
inline Status DecryptStandard(ByteSpan encrypted, Bytes& plain, const FormatKeySettings& keys) {
  FormatCiphers ciphers(keys);
  return DecryptStandard(encrypted, plain, ciphers);
}

}  // namespace kv

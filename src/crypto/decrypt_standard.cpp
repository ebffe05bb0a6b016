/*
 * Deciphers the input in place as whole Blowfish blocks with the command's Standard cipher, which
 * is keyed on first use.
 */
#include "crypto/decrypt_standard.h"

#include <algorithm>

namespace kv {

Status DecryptStandard(ByteSpan encrypted, Bytes& plain, FormatCiphers& ciphers) {
  plain.clear();
  if (encrypted.empty()) return kFail;
  const BlowfishDecryptor* cipher = ciphers.Standard();
  if (cipher == nullptr) return kFail;
  // Rounds up to whole blocks: 13 input bytes give 16, and the last three are zeros.
  const std::size_t length = (encrypted.size() + 7) / 8 * 8;
  Bytes out(length, 0);
  std::copy(encrypted.begin(), encrypted.end(), out.begin());
  cipher->DecryptEcb(out.data(), out.size(), out.data());
  plain = std::move(out);
  return kOk;
}

}  // namespace kv

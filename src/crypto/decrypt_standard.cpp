#include "crypto/decrypt_standard.h"

#include <algorithm>

#include "crypto/blowfish.h"
#include "crypto/format_keys.h"

namespace kv {

Status DecryptStandard(ByteSpan encrypted, Bytes& plain) {
  plain.clear();
  if (encrypted.empty()) return kFail;
  const std::size_t length = (encrypted.size() + 7) / 8 * 8;
  Bytes out(length, 0);
  std::copy(encrypted.begin(), encrypted.end(), out.begin());
  const SecretBytes key = GetFormatKey(FormatKey::Standard);
  if (!BlowfishDecryptEcb(key.data(), key.size(), out.data(), out.size(), out.data())) return kFail;
  plain = std::move(out);
  return kOk;
}

}  // namespace kv

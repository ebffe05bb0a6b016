#include "crypto/format_ciphers.h"

#include "crypto/format_keys.h"

namespace kv {
namespace {

const BlowfishDecryptor* Keyed(std::optional<std::unique_ptr<BlowfishDecryptor>>& cipher, FormatKey which) {
  if (!cipher) cipher = BlowfishDecryptor::Make(GetFormatKey(which).span());
  return cipher->get();
}

}  // namespace

const BlowfishDecryptor* FormatCiphers::Standard() { return Keyed(standard_, FormatKey::Standard); }
const BlowfishDecryptor* FormatCiphers::Point() { return Keyed(point_, FormatKey::Point); }

}  // namespace kv

/*
 * Keys each format cipher from the session's settings once, on its first request, and then serves
 * it from the cache.
 */
#include "crypto/format_ciphers.h"

namespace kv {
namespace {

const BlowfishDecryptor* Keyed(std::optional<std::unique_ptr<BlowfishDecryptor>>& cipher,
                               const FormatKeySettings& keys, FormatKey which) {
  // An engaged optional, even one holding null, is never keyed again.
  if (!cipher) cipher = BlowfishDecryptor::Make(keys.Key(which).span());
  return cipher->get();
}

}  // namespace

const BlowfishDecryptor* FormatCiphers::Standard() { return Keyed(standard_, *keys_, FormatKey::Standard); }
const BlowfishDecryptor* FormatCiphers::Point() { return Keyed(point_, *keys_, FormatKey::Point); }

}  // namespace kv

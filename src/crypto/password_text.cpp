/*
 * Converts passwords between UTF-8 and UTF-16 one code point at a time, wiping every intermediate
 * buffer and failing on invalid input.
 */
#include "crypto/password_text.h"

#include "base/bytes.h"
#include "base/utf.h"

namespace kv {

// Wipes every unit, terminator included.
SecretU16::~SecretU16() { SecureWipe(units_.data(), units_.size() * sizeof(char16_t)); }

std::optional<SecretU16> PasswordToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());  // never more units than bytes: no copy left behind
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(utf8, i, c);
    // On a decoding failure the partial output is wiped before nullopt is returned.
    if (length == 0) {
      SecureWipe(out.data(), out.size() * sizeof(char16_t));
      return std::nullopt;
    }
    AppendUtf16(out, c);
    i += length;
  }
  // The units are copied into a vector and zero-terminated for SecretU16, and the source string is
  // wiped right after.
  std::vector<char16_t> units(out.begin(), out.end());
  units.push_back(u'\0');
  SecureWipe(out.data(), out.size() * sizeof(char16_t));
  return SecretU16(std::move(units));
}

std::optional<SecretText> PasswordFromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);  // the most a unit can take: no copy left behind
  for (std::size_t i = 0; i < utf16.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf16(utf16, i, c);
    if (length == 0) {
      SecureWipe(out);
      return std::nullopt;
    }
    AppendUtf8(out, c);
    i += length;
  }
  return SecretText::Take(out);
}

}  // namespace kv

#include "crypto/password_text.h"

#include <cstdint>

#include "base/bytes.h"
#include "base/utf.h"

namespace kv {

SecretU16::~SecretU16() { SecureWipe(text_.data(), text_.size() * sizeof(char16_t)); }
SecretText::~SecretText() { SecureWipe(text_); }

std::optional<SecretU16> PasswordToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());  // never more units than bytes: no copy left behind
  std::size_t i = 0;
  auto fail = [&out]() -> std::optional<SecretU16> {
    SecureWipe(out.data(), out.size() * sizeof(char16_t));
    return std::nullopt;
  };
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    std::uint32_t cp = 0;
    std::size_t extra = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xe0) == 0xc0) {
      cp = lead & 0x1f;
      extra = 1;
    } else if ((lead & 0xf0) == 0xe0) {
      cp = lead & 0x0f;
      extra = 2;
    } else if ((lead & 0xf8) == 0xf0) {
      cp = lead & 0x07;
      extra = 3;
    } else {
      return fail();
    }
    if (extra > utf8.size() - i - 1) return fail();
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<std::uint8_t>(utf8[i + k]);
      if ((b & 0xc0) != 0x80) return fail();
      cp = (cp << 6) | (b & 0x3f);
    }
    static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return fail();
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return SecretU16(std::move(out));
}

std::optional<SecretText> PasswordFromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);  // the most a unit can take: no copy left behind
  auto fail = [&out]() -> std::optional<SecretText> {
    SecureWipe(out);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    std::uint32_t cp = utf16[i];
    if (cp >= 0xdc00 && cp <= 0xdfff) return fail();
    if (cp >= 0xd800 && cp <= 0xdbff) {
      if (i + 1 >= utf16.size()) return fail();
      const std::uint32_t low = utf16[i + 1];
      if (low < 0xdc00 || low > 0xdfff) return fail();
      cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
      ++i;
    }
    AppendUtf8(out, cp);
  }
  return SecretText(std::move(out));
}

}  // namespace kv

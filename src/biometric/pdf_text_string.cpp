#include "biometric/pdf_text_string.h"

#include <algorithm>
#include <cctype>

#include "base/utf.h"
#include "pdfscan/hex_to_bytes.h"

namespace kv {

namespace {

bool IsHexText(std::string_view text) {
  return text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) != 0;
         });
}

bool StartsWithNoCase(std::string_view text, std::string_view mark) {
  return text.size() >= mark.size() &&
         std::equal(mark.begin(), mark.end(), text.begin(), [](char m, char c) {
           return std::toupper(static_cast<unsigned char>(c)) == m;
         });
}

}  // namespace

std::u16string DecodePdfTextString(std::string_view text) {
  bool little = text.starts_with("FFFE");
  bool big = text.starts_with("FEFF");
  // Hex digits are case-blind in PDF, and other writers use lower case; the
  // mark in another case counts when the whole text is hex, so that a plain
  // text that happens to begin "feff" stays as it is.
  if (!little && !big && IsHexText(text)) {
    little = StartsWithNoCase(text, "FFFE");
    big = StartsWithNoCase(text, "FEFF");
  }
  if (!little && !big) {
    if (auto utf16 = Utf8ToUtf16(text)) return *utf16;
    return Latin1ToUtf16(text);
  }
  Bytes bytes = HexToBytes(AsBytes(text.substr(4)));
  std::u16string out;
  out.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint8_t lo = little ? bytes[i] : bytes[i + 1];
    std::uint8_t hi = little ? bytes[i + 1] : bytes[i];
    out += static_cast<char16_t>(lo | (hi << 8));
  }
  return out;
}

}  // namespace kv

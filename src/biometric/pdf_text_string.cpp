#include "biometric/pdf_text_string.h"

#include "base/utf.h"
#include "pdfscan/hex_to_bytes.h"

namespace kv {

std::u16string DecodePdfTextString(std::string_view text) {
  bool little = text.starts_with("FFFE");
  bool big = text.starts_with("FEFF");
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

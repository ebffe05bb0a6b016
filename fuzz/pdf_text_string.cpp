// Hex PDF text strings with and without a byte-order mark, and the UTF-8 and
// UTF-16 decoders on the raw bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/utf.h"
#include "biometric/pdf_text_string.h"
#include "crypto/password_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string text = kv::DecodePdfTextString(bytes);
  kv::Utf16ToUtf8(text);
  kv::ValidUtf8(bytes);
  kv::PasswordToUtf16(bytes);
  kv::PasswordFromUtf16(kv::Utf16FromBytes(bytes, true));
  return 0;
}

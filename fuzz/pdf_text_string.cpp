// Hex PDF text strings with and without a byte-order mark.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/utf.h"
#include "biometric/pdf_text_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text = kv::DecodePdfTextString(std::string_view(reinterpret_cast<const char*>(data), size));
  kv::Utf16ToUtf8(text);
  return 0;
}

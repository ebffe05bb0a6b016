// The identity and time texts of TIFF signatures.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "biometric/pad_models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The input splits at its first NUL: the identity comes before it and the time text after it.
  // With no NUL, substr(0, npos) makes the whole input the identity, and the time text is empty.
  std::size_t split = text.find('\0');
  std::string_view identity = text.substr(0, split);
  std::string_view timeText = split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
  kv::ParseTiffInfo(identity, timeText);
  kv::FormatSignTime(timeText);
  kv::TiffModelName(identity);
  return 0;
}

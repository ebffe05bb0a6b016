#include "pdfscan/hex_to_bytes.h"

#include <array>

namespace kv {
namespace {

// A digit's value; any other byte stands for itself, as the signing side's
// converter had it.
constexpr std::array<std::uint8_t, 256> DigitValues() {
  std::array<std::uint8_t, 256> values{};
  for (unsigned c = 0; c < 256; ++c) {
    if (c >= '0' && c <= '9') values[c] = static_cast<std::uint8_t>(c - '0');
    else if (c >= 'A' && c <= 'F') values[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') values[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    else values[c] = static_cast<std::uint8_t>(c);
  }
  return values;
}
constexpr std::array<std::uint8_t, 256> kDigitValue = DigitValues();

}  // namespace

Bytes HexToBytes(ByteSpan text) {
  // A byte below '0' anywhere means the text is no hex text: it is taken as it is.
  Bytes out(text.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t high = text[2 * i], low = text[2 * i + 1];
    if (high < '0' || low < '0') return Bytes(text.begin(), text.end());
    out[i] = static_cast<std::uint8_t>(kDigitValue[high] * 16 + kDigitValue[low]);
  }
  if (text.size() % 2 != 0 && text[text.size() - 1] < '0') return Bytes(text.begin(), text.end());
  return out;
}

}  // namespace kv

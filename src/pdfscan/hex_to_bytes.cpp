#include "pdfscan/hex_to_bytes.h"

#include <algorithm>

namespace kv {
namespace {

unsigned DigitValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c;
}

}  // namespace

std::optional<Bytes> HexToBytes(const std::uint8_t* text, std::size_t length) {
  if (text == nullptr) return std::nullopt;
  if (std::any_of(text, text + length, [](std::uint8_t c) { return c < '0'; }))
    return Bytes(text, text + length);
  Bytes out(length / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint8_t>(DigitValue(text[2 * i]) * 16 + DigitValue(text[2 * i + 1]));
  return out;
}

}  // namespace kv

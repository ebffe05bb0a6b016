#pragma once
// Bytes as hex text, two digits per byte (the integrity check writes a
// field's DocumentHash in upper case and the own hash in lower case).
#include <string>

#include "base/bytes.h"

namespace kv {

inline std::string ToHex(ByteSpan bytes, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace kv

#pragma once
// Digests as the integrity check writes them: two hex digits per byte,
// upper case for a field's DocumentHash, lower case for the own hash.
#include <string>

#include "base/bytes.h"

namespace kv {

inline std::string DigestHex(ByteSpan bytes, bool upperCase) {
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

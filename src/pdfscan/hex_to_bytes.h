#pragma once
#include <optional>

#include "base/bytes.h"

namespace kv {

// Turns hex text into bytes, high digit first. A text that holds any byte
// below '0' (a blank, a line break, a parenthesis) is not hex: it comes back
// as a plain copy. Characters at or above '0' that are no hex digit count with
// their own code, a trailing odd character is ignored. Null text gives nullopt.
std::optional<Bytes> HexToBytes(const std::uint8_t* text, std::size_t length);
inline Bytes HexToBytes(ByteSpan text) {
  return text.empty() ? Bytes{} : *HexToBytes(text.data(), text.size());
}

}  // namespace kv

#pragma once
#include "base/bytes.h"

namespace kv {

// Turns hex text into bytes, high digit first. A text that holds any byte
// below '0' (a blank, a line break, a parenthesis) is not hex: it comes back
// as a plain copy. Characters at or above '0' that are no hex digit count with
// their own code, a trailing odd character is ignored.
Bytes HexToBytes(ByteSpan text);

}  // namespace kv

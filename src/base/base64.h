#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding, no header lines).
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace kv {

// Decodes strict Base64. Line breaks (CR, LF) and blanks between groups are
// skipped, as the platform decoder skips them; any other stray character fails.
std::optional<Bytes> DecodeBase64(std::string_view text);

// Encodes without line breaks.
std::string EncodeBase64(ByteSpan bytes);

// Removes every occurrence of `what` from `text`.
std::string RemoveAll(std::string_view text, std::string_view what);

}  // namespace kv

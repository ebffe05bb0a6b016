#pragma once
#include <cstddef>
#include <string_view>

namespace kv::cli {

// Length of the well-formed UTF-8 sequence that starts at `i`, or 0 when
// there is none (a stray continuation byte, an overlong form, a surrogate, a
// value beyond U+10FFFF, a sequence cut short).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

}  // namespace kv::cli

#pragma once
// Text from documents printed for a person: control characters could move
// the cursor or rewrite the terminal, so they are shown as escapes.
#include <string>
#include <string_view>

namespace kv::cli {

// C0 and C1 control characters, DEL and bytes that are not UTF-8 as \xHH
// (a C1 character by its code); a line break becomes a blank.
std::string PrintableText(std::string_view text);

}  // namespace kv::cli

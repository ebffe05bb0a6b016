#pragma once
// The tool's JSON as text: one line per value, whatever bytes its texts hold.
#include <nlohmann/json.hpp>
#include <string>

namespace kv::cli {

// `value` on one line, ", " between items and ": " after names, members in
// the order they were added. Bytes of a text that are not UTF-8 become
// U+FFFD (one per byte), and every control character, DEL included, is
// escaped.
std::string JsonLine(const nlohmann::ordered_json& value);

}  // namespace kv::cli

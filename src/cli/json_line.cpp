#include "cli/json_line.h"

#include "base/utf.h"

namespace kv::cli {
namespace {

// The library refuses or replaces invalid UTF-8 its own way; ours gives one
// U+FFFD per stray byte, as the tool always has.
void MakeTextsValid(nlohmann::ordered_json& value) {
  if (value.is_string()) {
    auto& text = value.get_ref<std::string&>();
    text = ValidUtf8(text);
  } else if (value.is_structured()) {
    for (auto& item : value) MakeTextsValid(item);
  }
}

// The library's compact text spaced as the tool prints it, with \u escapes
// where the library writes \b and \f or leaves DEL bare.
std::string Restyled(const std::string& compact) {
  std::string out;
  out.reserve(compact.size() + compact.size() / 8);
  bool inText = false;
  for (std::size_t i = 0; i < compact.size(); ++i) {
    const char c = compact[i];
    if (!inText) {
      out += c;
      if (c == ',' || c == ':') out += ' ';
      inText = c == '"';
    } else if (c == '\\') {
      const char escaped = compact[++i];  // never last: the text is closed by a quote
      if (escaped == 'b') {
        out += "\\u0008";
      } else if (escaped == 'f') {
        out += "\\u000c";
      } else {
        out += c;
        out += escaped;
      }
    } else if (c == '\x7f') {
      out += "\\u007f";
    } else {
      out += c;
      inText = c != '"';
    }
  }
  return out;
}

}  // namespace

std::string JsonLine(const nlohmann::ordered_json& value) {
  nlohmann::ordered_json valid = value;
  MakeTextsValid(valid);
  // Names are the tool's own ASCII; replace is only a backstop for them.
  return Restyled(valid.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace kv::cli

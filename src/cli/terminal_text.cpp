#include "cli/terminal_text.h"

#include <cstdio>

#include "cli/utf8.h"

namespace kv::cli {
namespace {

void AppendEscaped(std::string& out, unsigned value) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", value);
  out += escaped;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = Utf8SequenceLength(text, i);
    if (c == '\n') {
      out += ' ';
    } else if (n == 0 || c < 0x20 || c == 0x7f) {
      AppendEscaped(out, c);
    } else if (n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
      AppendEscaped(out, static_cast<unsigned char>(text[i + 1]));  // U+0080..U+009F
    } else {
      out.append(text.substr(i, n));
    }
    i += n == 0 ? 1 : n;
  }
  return out;
}

}  // namespace kv::cli

/*
 * Copies text for a terminal one UTF-8 sequence at a time, turning line feeds into blanks and
 * undecodable bytes and control characters into escapes, while other sequences pass unchanged.
 */
#include "cli/terminal_text.h"

#include <cstdio>

#include "base/utf.h"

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
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    char32_t c = 0;
    const std::size_t n = DecodeUtf8(text, i, c);
    if (byte == '\n') {
      out += ' ';
    } else if (n == 0) {
      AppendEscaped(out, byte);
    } else if (c < 0x20 || (c >= 0x7f && c < 0xa0)) {
      AppendEscaped(out, c);  // C0, DEL and C1 by their code
    } else {
      out.append(text.substr(i, n));
    }
    // An undecodable byte moves on by one byte, so decoding starts again at the next one.
    i += n == 0 ? 1 : n;
  }
  return out;
}

}  // namespace kv::cli

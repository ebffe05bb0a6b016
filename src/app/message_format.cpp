/*
 * Implements FormatText in one pass over the pattern. It copies plain characters, and at each '%'
 * it reads the flags, a width and the ignored length letters, then renders the next argument and
 * pads it. The counter `next` hands out the arguments strictly in order.
 */
#include "app/message_format.h"

#include <algorithm>
#include <limits>

namespace kv {
namespace {

// Widths come from our own texts; the cap only keeps a typo harmless.
constexpr std::size_t kMaxWidth = 256;

// Builds the digits from the lowest one up by inserting each at the front; the do-while makes 0
// print as "0". For example, 255 in base 16 gives "f", then "ff".
std::string Unsigned(std::uint64_t v, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), digits[v % base]);
    v /= base;
  } while (v != 0);
  return s;
}

// With this, -1 becomes 0xFFFFFFFF and prints as "ffffffff" rather than sixteen f's. Values below
// the 32-bit minimum keep their 64-bit wrap.
std::uint64_t AsUnsigned(std::int64_t v) {
  // Status codes are 32-bit: show them as the platform printed them.
  if (v < 0 && v >= std::numeric_limits<std::int32_t>::min())
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
  return static_cast<std::uint64_t>(v);
}

std::string Render(char conv, const MessageArg& arg) {
  if (arg.IsText()) {
    if (conv == 'c') return arg.Text().substr(0, 1);
    return arg.Text();
  }
  std::int64_t n = arg.Number();
  switch (conv) {
    case 'x': return Unsigned(AsUnsigned(n), 16, false);
    case 'X': return Unsigned(AsUnsigned(n), 16, true);
    case 'u': return Unsigned(AsUnsigned(n), 10, false);
    case 'c': return std::string(1, static_cast<char>(n));
    default:
      // The negation is done in unsigned arithmetic, so the smallest int64 value prints without
      // signed overflow.
      return n < 0 ? "-" + Unsigned(0 - static_cast<std::uint64_t>(n), 10, false)
                   : Unsigned(static_cast<std::uint64_t>(n), 10, false);
  }
}

void Pad(std::string& text, std::size_t width, bool left, bool zeros) {
  if (text.size() >= width) return;
  std::size_t fill = width - text.size();
  if (left) {
    text.append(fill, ' ');
  } else if (zeros) {
    // With the '0' flag the zeros go after a leading minus: "-5" at width 4 becomes "-005".
    std::size_t at = (!text.empty() && text[0] == '-') ? 1 : 0;
    text.insert(at, fill, '0');
  } else {
    text.insert(0, fill, ' ');
  }
}

}  // namespace

std::string FormatText(std::string_view pattern, const std::vector<MessageArg>& args) {
  std::string out;
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    std::size_t start = i++;
    bool left = false, zeros = false;
    for (; i < pattern.size() && (pattern[i] == '-' || pattern[i] == '0'); ++i)
      (pattern[i] == '-' ? left : zeros) = true;
    std::size_t width = 0;
    // The cap is applied at every digit, so a long run of digits cannot overflow the width.
    for (; i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9'; ++i)
      width = std::min(width * 10 + (pattern[i] - '0'), kMaxWidth);
    while (i < pattern.size() && (pattern[i] == 'h' || pattern[i] == 'l' || pattern[i] == 'z')) ++i;
    // A pattern that ends inside a conversion, such as "%-0", is copied as written from its '%'.
    if (i >= pattern.size()) {
      out.append(pattern.substr(start));
      break;
    }
    char conv = pattern[i++];
    if (conv == '%') {
      out += '%';
      continue;
    }
    if (std::string_view("sdiuxXc").find(conv) == std::string_view::npos) {
      out.append(pattern.substr(start, i - start));
      continue;
    }
    // A missing argument uses up the conversion and prints nothing, not even padding.
    if (next >= args.size()) continue;
    std::string text = Render(conv, args[next++]);
    // Zero fill applies only to numbers printed as numbers; a text under %d is padded with spaces.
    bool numeric = conv != 's' && conv != 'c' && !args[next - 1].IsText();
    Pad(text, width, left, zeros && numeric);
    out += text;
  }
  return out;
}

}  // namespace kv

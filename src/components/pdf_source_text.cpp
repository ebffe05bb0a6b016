/*
 * Finds where PDF values stand in source text, giving byte spans into the caller's text. ValueAt
 * dispatches on a value's first byte; ContainerEnd walks dictionaries and arrays by calling
 * ValueAt for each member; LiteralStringEnd balances parentheses. Only DecodeName and
 * DictionaryLines build new strings. Each container level raises a depth counter, and text past
 * kMaxDepth, or text that ends before a value closes, gives nothing rather than a partial span.
 */
#include "components/pdf_source_text.h"

#include <array>

namespace kv {
namespace {

// Deeper nesting than this is no document anyone wrote; stop before the stack does.
constexpr int kMaxDepth = 100;

// NUL counts as white space, as PDF defines it.
bool IsWhite(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
  switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']':
    case '{': case '}': case '/': case '%':
      return true;
    default:
      return false;
  }
}

// Every other byte is regular, including any byte of 0x80 or above.
bool IsRegular(char c) { return !IsWhite(c) && !IsDelimiter(c); }

// Gives `pos` itself when the byte there is not regular, so a lone "/" before a space spans only
// the slash.
std::size_t RegularRunEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsRegular(text[pos])) ++pos;
  return pos;
}

// Digits only: a signed number is never taken as the start of a reference.
bool IsUnsignedInteger(std::string_view token) {
  if (token.empty()) return false;
  for (char c : token)
    if (c < '0' || c > '9') return false;
  return true;
}

// -1 marks a non-hex byte, which makes DecodeName keep the escape as written.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes that end a run of plain bytes inside a literal string.
constexpr std::array<bool, 256> LiteralSpecials() {
  std::array<bool, 256> special{};
  special['('] = special[')'] = special['\\'] = true;
  return special;
}
constexpr std::array<bool, 256> kLiteralSpecial = LiteralSpecials();

// `pos` is at the opening '(', which raises the depth to 1. The result is one past the matching
// ')': "(a(b)c)" from 0 gives 7. A backslash skips the byte after it, so "\)" never closes the
// string.
std::optional<std::size_t> LiteralStringEnd(std::string_view text, std::size_t pos) {
  int depth = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    // Signature data fills long strings with plain bytes: skip them quickly.
    while (i < text.size() && !kLiteralSpecial[static_cast<unsigned char>(text[i])]) ++i;
    if (i >= text.size()) break;
    char c = text[i];
    if (c == '\\') {
      ++i;  // the escaped byte, whatever it is
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) return i + 1;
    }
  }
  return std::nullopt;
}

std::optional<TextSpan> ValueAt(std::string_view text, std::size_t pos, int depth);

// Entries or elements of a container whose opening bracket ends at `pos`;
// `entries` gets key/value pairs for dictionaries, values only for arrays.
std::optional<std::size_t> ContainerEnd(std::string_view text, std::size_t pos, bool dictionary,
                                        int depth, std::vector<DictEntry>* entries,
                                        std::vector<TextSpan>* elements) {
  // Returns one past the closing ">>" or "]". A dictionary key must be a name, and a member that
  // is not a complete value fails the whole container.
  for (;;) {
    pos = SkipBlanks(text, pos);
    if (pos >= text.size()) return std::nullopt;
    if (dictionary) {
      if (text.compare(pos, 2, ">>") == 0) return pos + 2;
      if (text[pos] != '/') return std::nullopt;
      // The value search starts at the key's end, so "/A/B" reads as key /A with value /B.
      TextSpan key{pos, RegularRunEnd(text, pos + 1)};
      auto value = ValueAt(text, key.end, depth + 1);
      if (!value) return std::nullopt;
      if (entries) entries->push_back({key, *value});
      pos = value->end;
    } else {
      if (text[pos] == ']') return pos + 1;
      auto value = ValueAt(text, pos, depth + 1);
      if (!value) return std::nullopt;
      if (elements) elements->push_back(*value);
      pos = value->end;
    }
  }
}

// Extends an unsigned integer at `span` to `N G R` when the next two tokens
// make a reference.
TextSpan WithReference(std::string_view text, TextSpan span) {
  // Example: in "12 0 R]" the span of 12 grows to cover "12 0 R", while "12 0" or "12 0 Rx" stays
  // 12. gen_begin equal to span.end means no blank separated the two tokens, so they are not a
  // reference.
  std::size_t gen_begin = SkipBlanks(text, span.end);
  std::size_t gen_end = RegularRunEnd(text, gen_begin);
  if (gen_begin == span.end || !IsUnsignedInteger(text.substr(gen_begin, gen_end - gen_begin)))
    return span;
  std::size_t r = SkipBlanks(text, gen_end);
  if (r == gen_end || r >= text.size() || text[r] != 'R') return span;
  // An R followed by a regular byte is a longer keyword, not the reference marker.
  if (r + 1 < text.size() && IsRegular(text[r + 1])) return span;
  return {span.begin, r + 1};
}

std::optional<TextSpan> ValueAt(std::string_view text, std::size_t pos, int depth) {
  if (depth > kMaxDepth) return std::nullopt;
  pos = SkipBlanks(text, pos);
  if (pos >= text.size()) return std::nullopt;
  char c = text[pos];
  std::optional<std::size_t> end;
  // "<<" is tested before the single "<" of a hex string.
  if (c == '<' && pos + 1 < text.size() && text[pos + 1] == '<') {
    end = ContainerEnd(text, pos + 2, true, depth, nullptr, nullptr);
  } else if (c == '[') {
    end = ContainerEnd(text, pos + 1, false, depth, nullptr, nullptr);
  } else if (c == '(') {
    end = LiteralStringEnd(text, pos);
  } else if (c == '<') {
    // A hex string ends at the first ">", and the bytes between are not checked.
    std::size_t close = text.find('>', pos + 1);
    if (close != std::string_view::npos) end = close + 1;
  } else if (c == '/') {
    end = RegularRunEnd(text, pos + 1);
  } else if (IsRegular(c)) {
    // Numbers, booleans, null and other keywords all span one run of regular bytes.
    TextSpan token{pos, RegularRunEnd(text, pos)};
    if (IsUnsignedInteger(token.In(text))) return WithReference(text, token);
    return token;
  }
  // `end` stays empty for a byte that no branch accepts, such as a stray ')' or '>'.
  if (!end) return std::nullopt;
  return TextSpan{pos, *end};
}

}  // namespace

// A comment runs up to the line end; the CR or LF itself is then skipped as white space.
std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    if (IsWhite(text[pos])) {
      ++pos;
    } else if (text[pos] == '%') {
      while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
    } else {
      break;
    }
  }
  return pos;
}

std::optional<TextSpan> ValueSpan(std::string_view text, std::size_t pos) {
  return ValueAt(text, pos, 0);
}

std::optional<TextSpan> ValueSpan(std::string_view text, std::size_t pos, std::vector<DictEntry>* entries) {
  pos = SkipBlanks(text, pos);
  // Only a dictionary fills `entries`, which is cleared first. For any other value the vector is
  // left untouched.
  if (entries == nullptr || text.compare(pos, 2, "<<") != 0) return ValueAt(text, pos, 0);
  entries->clear();
  auto end = ContainerEnd(text, pos + 2, true, 0, entries, nullptr);
  if (!end) return std::nullopt;
  return TextSpan{pos, *end};
}

std::optional<std::vector<DictEntry>> DictionaryEntries(std::string_view text, TextSpan dict) {
  // "<<>>", four bytes, is the smallest dictionary.
  if (dict.end > text.size() || dict.end < dict.begin + 4 || text.compare(dict.begin, 2, "<<") != 0)
    return std::nullopt;
  std::vector<DictEntry> entries;
  // The text is cut at dict.end, so the parse cannot run past the span. The parse must then end
  // exactly there, or the span was not one whole dictionary.
  auto end = ContainerEnd(text.substr(0, dict.end), dict.begin + 2, true, 0, &entries, nullptr);
  if (!end || *end != dict.end) return std::nullopt;
  return entries;
}

std::optional<std::vector<TextSpan>> ArrayElements(std::string_view text, TextSpan array) {
  // "[]", two bytes, is the smallest array.
  if (array.end > text.size() || array.end < array.begin + 2 || text[array.begin] != '[')
    return std::nullopt;
  std::vector<TextSpan> elements;
  auto end = ContainerEnd(text.substr(0, array.end), array.begin + 1, false, 0, nullptr, &elements);
  if (!end || *end != array.end) return std::nullopt;
  return elements;
}

// A #xx escape needs two bytes after the '#'. A short or non-hex escape is kept as written: "/A#4"
// stays "/A#4".
std::string DecodeName(std::string_view token) {
  std::string name;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '#' && i + 2 < token.size()) {
      int hi = HexValue(token[i + 1]);
      int lo = HexValue(token[i + 2]);
      if (hi >= 0 && lo >= 0) {
        name.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    name.push_back(token[i]);
  }
  return name;
}

std::optional<std::size_t> ObjectBodyStart(std::string_view text, std::size_t offset, int num,
                                           int gen) {
  if (offset >= text.size()) return std::nullopt;
  auto token = [&](std::size_t& pos) {
    pos = SkipBlanks(text, pos);
    std::size_t end = RegularRunEnd(text, pos);
    std::string_view t = text.substr(pos, end - pos);
    pos = end;
    return t;
  };
  auto number_is = [](std::string_view t, int expected) {
    // At most 12 digits keeps the value within long long; longer numbers never match.
    if (!IsUnsignedInteger(t) || t.size() > 12) return false;
    long long value = 0;
    for (char c : t) value = value * 10 + (c - '0');
    return value == expected;
  };
  std::size_t pos = offset;
  if (!number_is(token(pos), num)) return std::nullopt;
  if (!number_is(token(pos), gen)) return std::nullopt;
  // "obj" must be a whole token. The position returned is just after it, and the blanks before the
  // body are left for ValueSpan to skip.
  if (token(pos) != "obj") return std::nullopt;
  return pos;
}

std::optional<std::string> DictionaryLines(std::string_view text, TextSpan dict) {
  auto entries = DictionaryEntries(text, dict);
  if (!entries) return std::nullopt;
  return DictionaryLines(text, *entries);
}

// Keys and values are copied as written, so nested dictionaries keep their original layout inside
// a single line.
std::string DictionaryLines(std::string_view text, const std::vector<DictEntry>& entries) {
  std::string out = "<<\n";
  for (const auto& e : entries) {
    out += e.key.In(text);
    out += ' ';
    out += e.value.In(text);
    out += '\n';
  }
  out += ">>";
  return out;
}

}  // namespace kv

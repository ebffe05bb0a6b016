/*
 * Parses the tool's JSON strictly into a JsonValue tree, refusing text that isn't valid JSON.
 * Parse is the only entry point: it builds a parser whose pos_ cursor walks the text while Value
 * dispatches on the first character to Object, Array, String, Number or a literal. Object and
 * Array recurse back into Value with a depth one higher. String decodes escapes and checks every
 * raw byte with Utf8. After the top value only blanks may remain.
 */
#pragma once
// A strict JSON parser for checking the tool's output: any text that is not
// valid JSON (raw control characters in strings, bytes that are not UTF-8,
// bad escapes, trailing text) is refused.
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::test {

// One struct serves every kind; only the fields for `kind` carry meaning. An object's members keep
// their order and any duplicate names.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  // An object's members, in order: names[i] names values[i].
  std::vector<std::string> names;
  std::vector<JsonValue> values;

  // Searches the names in order and returns the first match. A missing key, or a value that isn't
  // an object, yields a shared Null value, so chained lookups like v["a"]["b"] don't throw.
  const JsonValue& operator[](std::string_view key) const {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == key) return values[i];
    static const JsonValue missing;
    return missing;
  }
  bool IsNull() const { return kind == Kind::Null; }
};

class JsonParser {
 public:
  static std::optional<JsonValue> Parse(std::string_view text) {
    JsonParser p(text);
    JsonValue value;
    if (!p.Value(value, 0)) return std::nullopt;
    p.Blanks();
    // Refuses trailing text, so "1 2" or "{} x" fails here.
    if (p.pos_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonParser(std::string_view text) : s_(text) {}

  // Skips only the four whitespace characters JSON allows.
  void Blanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
  }
  // substr clamps at the end of the text, so a short remainder simply fails to match.
  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // Caps recursion so that deep nesting can't exhaust the stack. The root is at depth 0, and any
  // value more than 64 levels below it fails.
  bool Value(JsonValue& v, int depth) {
    if (depth > 64) return false;
    Blanks();
    if (pos_ >= s_.size()) return false;
    char c = s_[pos_];
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') {
      v.kind = JsonValue::Kind::String;
      return String(v.text);
    }
    // null leaves v at its default Null kind.
    if (Literal("null")) return true;
    if (Literal("true")) {
      v.kind = JsonValue::Kind::Bool;
      v.boolean = true;
      return true;
    }
    if (Literal("false")) {
      v.kind = JsonValue::Kind::Bool;
      return true;
    }
    // Anything else must be a number; an unknown word fails there because it starts with no digit.
    return Number(v);
  }

  // Accepts an optional minus, then either a single 0 or digits, then an optional fraction.
  // Exponents and "+" are not read, so "1e5" stops after 1 and Parse rejects the rest, and "01"
  // stops after the 0.
  bool Number(JsonValue& v) {
    std::size_t start = pos_;
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    if (pos_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[pos_]))) return false;
    if (s_[pos_] == '0') {
      ++pos_;
    } else {
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (pos_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[pos_]))) return false;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    v.kind = JsonValue::Kind::Number;
    // The slice is already validated, so stod sees only digits, minus and point.
    v.number = std::stod(std::string(s_.substr(start, pos_ - start)));
    return true;
  }

  // Encodes a code point as UTF-8. For U+00E9, 0xE9 >> 6 = 3 gives 0xC3 and 0xE9 & 0x3f = 0x29
  // gives 0xA9.
  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xc0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xe0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    }
  }

  // Consumes exactly four characters of either case; "00e9" gives 0xE9.
  bool Hex4(std::uint32_t& value) {
    if (pos_ + 4 > s_.size()) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  // One UTF-8 character, checked strictly.
  bool Utf8(std::string& out) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s_[k]); };
    unsigned char c = b(pos_);
    // The lead byte fixes the length. C0, C1, F5 to FF and the continuation bytes 80 to BF never
    // start a character.
    std::size_t n = c < 0x80 ? 1 : (c >= 0xc2 && c <= 0xdf) ? 2 : (c >= 0xe0 && c <= 0xef) ? 3
                                   : (c >= 0xf0 && c <= 0xf4) ? 4 : 0;
    if (n == 0 || pos_ + n > s_.size()) return false;
    // Keeps the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for four.
    std::uint32_t cp = n == 1 ? c : c & (0xff >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
      if ((b(pos_ + k) & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (b(pos_ + k) & 0x3f);
    }
    // Rejects overlong three- and four-byte forms, surrogates such as ED A0 80 (U+D800), and
    // anything above U+10FFFF. Two-byte overlongs are already excluded by the C2 minimum.
    if ((n == 3 && (cp < 0x800 || (cp >= 0xd800 && cp < 0xe000))) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)))
      return false;
    // Valid bytes are copied as they stand, not re-encoded.
    out.append(s_.substr(pos_, n));
    pos_ += n;
    return true;
  }

  // Expects pos_ on the opening quote.
  bool String(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < s_.size()) {
      unsigned char c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      // Raw control characters are refused; DEL (0x7f) passes through Utf8.
      if (c < 0x20) return false;
      if (c != '\\') {
        if (!Utf8(out)) return false;
        continue;
      }
      if (++pos_ >= s_.size()) return false;
      char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp;
          if (!Hex4(cp)) return false;
          if (cp >= 0xd800 && cp < 0xdc00) {
            std::uint32_t low;
            if (!Literal("\\u") || !Hex4(low) || low < 0xdc00 || low >= 0xe000) return false;
            cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
          } else if (cp >= 0xdc00 && cp < 0xe000) {
            return false;
          }
          AppendUtf8(out, cp);
          break;
        }
        default: return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  // An empty array is accepted only right after '['; in "[1,]" the Value after the comma meets ']'
  // and fails.
  bool Array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Array;
    ++pos_;
    Blanks();
    if (Literal("]")) return true;
    for (;;) {
      JsonValue item;
      if (!Value(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
      Blanks();
      if (Literal("]")) return true;
      if (!Literal(",")) return false;
    }
  }

  // Member names must be strings; duplicate names are all kept, in order.
  bool Object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Object;
    ++pos_;
    Blanks();
    if (Literal("}")) return true;
    for (;;) {
      Blanks();
      std::string name;
      if (pos_ >= s_.size() || s_[pos_] != '"' || !String(name)) return false;
      Blanks();
      if (!Literal(":")) return false;
      JsonValue value;
      if (!Value(value, depth + 1)) return false;
      v.names.push_back(std::move(name));
      v.values.push_back(std::move(value));
      Blanks();
      if (Literal("}")) return true;
      if (!Literal(",")) return false;
    }
  }

  // Only a view of the text is held, so the text must outlive the parser, which holds only within
  // Parse.
  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace kv::test

/*
 * Reads JSON text into Json values with a recursive-descent parser and answers member lookups with
 * typed fallbacks. ParseJson runs a JsonParser over the text. Value dispatches on the first
 * character to Object, Array, String, the literals or Number, and each of these advances one
 * shared offset. The first failure stores its message, and Run joins that message with the offset
 * where parsing stopped. Objects keep their members in source order in a vector, so lookup is a
 * linear scan that returns the first match, and a name repeated in the text is kept twice. The
 * Make functions and Set build values in code without parsing.
 */
#include "json.h"

#include <cmath>
#include <cstdlib>

namespace kv::signkit {

// A function-local static gives every failed lookup one shared null to refer to, so operator[] can
// return a reference even when the member is missing.
const Json& Json::NullValue() {
  static const Json kNull;
  return kNull;
}

const Json& Json::operator[](std::string_view key) const {
  for (const auto& [name, value] : members_)
    if (name == key) return value;
  return NullValue();
}

Json Json::MakeNumber(double v) {
  Json j;
  j.kind_ = Kind::Number;
  j.number_ = v;
  return j;
}

Json Json::MakeBool(bool v) {
  Json j;
  j.kind_ = Kind::Bool;
  j.boolean_ = v;
  return j;
}

Json Json::MakeObject() {
  Json j;
  j.kind_ = Kind::Object;
  return j;
}

// Only the first member with this name is replaced; an object parsed with a repeated name keeps
// its later copies.
void Json::Set(const std::string& key, Json value) {
  for (auto& m : members_)
    if (m.first == key) {
      m.second = std::move(value);
      return;
    }
  members_.emplace_back(key, std::move(value));
}

bool Json::Has(std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return true;
  return false;
}

// A member of any other kind, a number included, yields the fallback rather than a converted text.
std::string Json::Str(std::string_view key, std::string_view fallback) const {
  const Json& v = (*this)[key];
  return v.IsString() ? v.text() : std::string(fallback);
}

std::int64_t Json::Int(std::string_view key, std::int64_t fallback) const {
  const Json& v = (*this)[key];
  // Out of the 64-bit range (or NaN) counts as absent rather than wrapping.
  if (!v.IsNumber() || !(std::fabs(v.number()) < 9.2e18)) return fallback;
  // llround rounds halves away from zero, so 2.5 reads as 3 and -2.5 as -3.
  return static_cast<std::int64_t>(std::llround(v.number()));
}

bool Json::Flag(std::string_view key, bool fallback) const {
  const Json& v = (*this)[key];
  return v.IsBool() ? v.boolean() : fallback;
}

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : s_(text) {}

  // Whitespace after the root value is allowed and anything else is not: for "1 x" Value succeeds,
  // and the check then reports trailing text at offset 2.
  std::optional<Json> Run(std::string* error) {
    Json root;
    if (!Value(root, 0)) {
      if (error) *error = error_ + " at offset " + std::to_string(pos_);
      return std::nullopt;
    }
    Blank();
    if (pos_ != s_.size()) {
      if (error) *error = "trailing text at offset " + std::to_string(pos_);
      return std::nullopt;
    }
    return root;
  }

 private:
  // Each nested array or object adds one to the depth, so the recursion stops past 64 levels and
  // deeply nested input fails instead of exhausting the stack.
  static constexpr int kMaxDepth = 64;

  // Only the message is kept here; Run appends the offset, which is wherever pos_ stopped.
  bool Fail(const char* what) {
    error_ = what;
    return false;
  }
  void Blank() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
  }
  // substr clamps at the end of the text, so a truncated word such as "tru" does not match and
  // falls through to Number, which reports it.
  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    Blank();
    if (pos_ >= s_.size()) return Fail("unexpected end");
    char c = s_[pos_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      out.kind_ = Json::Kind::String;
      return String(out.text_);
    }
    if (Literal("true")) {
      out.kind_ = Json::Kind::Bool;
      out.boolean_ = true;
      return true;
    }
    // The value starts as a null whose boolean is false, so false only needs its kind set and null
    // needs nothing at all.
    if (Literal("false")) {
      out.kind_ = Json::Kind::Bool;
      return true;
    }
    if (Literal("null")) return true;
    return Number(out);
  }

  // Collects a loose run of digits, signs, dots and exponent letters, then lets strtod decide. The
  // whole run must convert, so "1-2" fails as a bad number, while "-" alone fails earlier because
  // it has no digit.
  bool Number(Json& out) {
    std::size_t start = pos_;
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    bool digits = false;
    while (pos_ < s_.size() && ((s_[pos_] >= '0' && s_[pos_] <= '9') || s_[pos_] == '.' || s_[pos_] == 'e' ||
                                s_[pos_] == 'E' || s_[pos_] == '+' || s_[pos_] == '-')) {
      digits = digits || (s_[pos_] >= '0' && s_[pos_] <= '9');
      ++pos_;
    }
    if (!digits) return Fail("expected a value");
    std::string text(s_.substr(start, pos_ - start));
    char* end = nullptr;
    out.number_ = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return Fail("bad number");
    out.kind_ = Json::Kind::Number;
    return true;
  }

  // Encodes one code point as UTF-8. For example, 0xE9 is below 0x800, so it takes the two-byte
  // branch and becomes C3 A9.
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

  bool Hex4(std::uint32_t& v) {
    if (pos_ + 4 > s_.size()) return Fail("short \\u escape");
    v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return Fail("bad \\u escape");
    }
    return true;
  }

  // Expects pos_ on the opening quote and leaves it just after the closing one; bytes of 0x80 and
  // above are copied unchanged.
  bool String(std::string& out) {
    ++pos_;  // opening quote
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) break;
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
          std::uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xd800 && cp < 0xdc00 && s_.substr(pos_, 2) == "\\u") {
            pos_ += 2;
            std::uint32_t low = 0;
            if (!Hex4(low)) return false;
            if (low < 0xdc00 || low > 0xdfff) return Fail("bad surrogate pair");
            cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  // An empty array is recognised only right after the bracket. Once an item is read, every comma
  // must be followed by another value, so a trailing comma fails.
  bool Array(Json& out, int depth) {
    out.kind_ = Json::Kind::Array;
    ++pos_;
    Blank();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      Json item;
      if (!Value(item, depth + 1)) return false;
      out.items_.push_back(std::move(item));
      Blank();
      if (pos_ >= s_.size()) return Fail("unterminated array");
      char c = s_[pos_++];
      if (c == ']') return true;
      if (c != ',') return Fail("expected , or ]");
    }
  }

  // Member names must be quoted strings; members are appended in order with no check for repeats.
  bool Object(Json& out, int depth) {
    out.kind_ = Json::Kind::Object;
    ++pos_;
    Blank();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      Blank();
      if (pos_ >= s_.size() || s_[pos_] != '"') return Fail("expected a member name");
      std::string name;
      if (!String(name)) return false;
      Blank();
      if (pos_ >= s_.size() || s_[pos_] != ':') return Fail("expected :");
      ++pos_;
      Json value;
      if (!Value(value, depth + 1)) return false;
      out.members_.emplace_back(std::move(name), std::move(value));
      Blank();
      if (pos_ >= s_.size()) return Fail("unterminated object");
      char c = s_[pos_++];
      if (c == '}') return true;
      if (c != ',') return Fail("expected , or }");
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

// A new parser is made for each call, so no offset or error carries over between calls.
std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  return JsonParser(text).Run(error);
}

}  // namespace kv::signkit

/*
 * Parses JSON text into a tree of Json values and gives typed, defaulted access to object members.
 * JsonReader walks the text once with a single position: Value dispatches on the next character to
 * String, Number, the literals, or Array and Object. Array and Object share Items for brackets and
 * commas and call back into Value one level deeper. Every failure goes through Fail, which records
 * a reason and returns false. The false result unwinds the recursion, and Run then turns the
 * stopping position into the error offset. Missing members resolve to one shared null object,
 * which Has tells apart by address.
 */
#include "base/json_reader.h"

#include <charconv>
#include <cmath>

#include "base/utf.h"

namespace kv {

const Json& Json::NullValue() {
  static const Json kNull;
  return kNull;
}

// A linear scan where the first match wins, so for duplicate names the later members are never
// returned.
const Json& Json::operator[](std::string_view key) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == key) return values_[i];
  return NullValue();
}

// A member that is present with the value null is its own object, not the shared one, so Has is
// true for it.
bool Json::Has(std::string_view key) const { return &(*this)[key] != &NullValue(); }

std::string Json::Str(std::string_view key, std::string_view fallback) const {
  const Json& v = (*this)[key];
  return v.IsString() ? v.text() : std::string(fallback);
}

std::int64_t Json::Int(std::string_view key, std::int64_t fallback) const {
  const Json& v = (*this)[key];
  // Out of the 64-bit range counts as absent rather than wrapping.
  if (!v.IsNumber() || !(std::fabs(v.number()) < 9.2e18)) return fallback;
  return static_cast<std::int64_t>(std::llround(v.number()));
}

bool Json::Flag(std::string_view key, bool fallback) const {
  const Json& v = (*this)[key];
  return v.IsBool() ? v.boolean() : fallback;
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

void Json::Set(const std::string& key, Json value) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == key) {
      values_[i] = std::move(value);
      return;
    }
  names_.push_back(key);
  values_.push_back(std::move(value));
}

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  // Only blanks may follow the root value. For example, with "1 2" the value ends at offset 1 and
  // Blank stops at 2, which is not the end, so the error reads "trailing text at offset 2".
  std::optional<Json> Run(std::string* error) {
    Json root;
    bool ok = Value(root, 0);
    if (ok) {
      Blank();
      if (pos_ != s_.size()) ok = Fail("trailing text");
    }
    if (ok) return root;
    if (error) *error = error_ + " at offset " + std::to_string(pos_);
    return std::nullopt;
  }

 private:
  bool Fail(const char* what) {
    error_ = what;
    return false;
  }
  bool AtEnd() const { return pos_ >= s_.size(); }
  bool Digit() const { return !AtEnd() && s_[pos_] >= '0' && s_[pos_] <= '9'; }
  void Blank() {
    while (!AtEnd() && std::string_view(" \t\n\r").find(s_[pos_]) != std::string_view::npos) ++pos_;
  }
  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    Blank();
    if (AtEnd()) return Fail("unexpected end");
    char c = s_[pos_];
    if (c == '{' || c == '[') {
      // The root is read at depth 0, and the k-th nested container is checked against depth k-1.
      // So 64 levels are accepted and the 65th fails.
      if (depth >= kMaxJsonDepth) return Fail("nesting too deep");
      return c == '{' ? Object(out, depth + 1) : Array(out, depth + 1);
    }
    if (c == '"') {
      out.kind_ = Json::Kind::String;
      return String(out.text_);
    }
    if (Literal("true")) {
      out.kind_ = Json::Kind::Bool;
      out.boolean_ = true;
      return true;
    }
    if (Literal("false")) {
      out.kind_ = Json::Kind::Bool;
      return true;
    }
    // null and false need no assignment because a fresh Json is already Null with boolean_ false.
    if (Literal("null")) return true;
    // Any other character also lands in Number, which reports it as "expected a value".
    return Number(out);
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, read without the locale.
  bool Number(Json& out) {
    const std::size_t start = pos_;
    if (!AtEnd() && s_[pos_] == '-') ++pos_;
    if (!Digit()) return Fail("expected a value");
    // A single 0 may not be followed by digits: "0.5" and "-0" pass, "01" fails.
    if (s_[pos_++] == '0' && Digit()) return Fail("leading zero");
    while (Digit()) ++pos_;
    if (!AtEnd() && s_[pos_] == '.') {
      ++pos_;
      if (!Digit()) return Fail("bad number");
      while (Digit()) ++pos_;
    }
    if (!AtEnd() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (!AtEnd() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!Digit()) return Fail("bad number");
      while (Digit()) ++pos_;
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + pos_;
    // from_chars parses without the locale. A value like 1e400 fails with out of range, and pos_
    // is reset so the error offset points at the number's first character.
    auto [end, ec] = std::from_chars(first, last, out.number_);
    if (ec != std::errc() || end != last) {
      pos_ = start;
      return Fail("number out of range");
    }
    out.kind_ = Json::Kind::Number;
    return true;
  }

  bool Hex4(std::uint32_t& v) {
    if (s_.size() - pos_ < 4) return Fail("short \\u escape");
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

  // \uXXXX, or a surrogate pair written as two of them.
  bool CodePoint(std::string& out) {
    std::uint32_t cp = 0;
    if (!Hex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("unpaired surrogate");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!Literal("\\u")) return Fail("unpaired surrogate");
      if (!Hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("unpaired surrogate");
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, cp);
    return true;
  }

  bool String(std::string& out) {
    ++pos_;  // opening quote
    while (!AtEnd()) {
      // Cast to unsigned so that bytes of 0x80 and above are not negative and wrongly caught by
      // the control-character test.
      const auto c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return Fail("control character in string");
      if (c != '\\') {
        char32_t decoded = 0;
        // Characters that are not escapes are checked one sequence at a time and copied as they
        // stand. A zero length refuses the string.
        std::size_t length = DecodeUtf8(s_, pos_, decoded);
        if (length == 0) return Fail("invalid UTF-8");
        out.append(s_.substr(pos_, length));
        pos_ += length;
        continue;
      }
      // A backslash as the last character leaves the loop and reports an unterminated string.
      if (++pos_ >= s_.size()) break;
      switch (s_[pos_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
          if (!CodePoint(out)) return false;
          break;
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  // The brackets and commas of an array or object; `item` reads one element.
  template <typename ReadItem>
  bool Items(Json& out, Json::Kind kind, char close, ReadItem item) {
    const bool array = kind == Json::Kind::Array;
    out.kind_ = kind;
    ++pos_;
    Blank();
    // A close bracket right after the opening one gives an empty container without calling item.
    if (Literal(std::string_view(&close, 1))) return true;
    for (;;) {
      if (!item()) return false;
      Blank();
      if (AtEnd()) return Fail(array ? "unterminated array" : "unterminated object");
      if (s_[pos_] != ',' && s_[pos_] != close)
        return Fail(array ? "expected , or ]" : "expected , or }");
      // After a comma the loop reads another item. So "[1,]" fails in Value with "expected a
      // value", and a trailing comma in an object fails with "expected a member name".
      if (s_[pos_++] == close) return true;
    }
  }

  bool Array(Json& out, int depth) {
    return Items(out, Json::Kind::Array, ']', [&] {
      Json item;
      if (!Value(item, depth)) return false;
      out.items_.push_back(std::move(item));
      return true;
    });
  }

  bool Object(Json& out, int depth) {
    return Items(out, Json::Kind::Object, '}', [&] {
      Blank();
      if (AtEnd() || s_[pos_] != '"') return Fail("expected a member name");
      std::string name;
      if (!String(name)) return false;
      Blank();
      if (!Literal(":")) return Fail("expected :");
      Json value;
      if (!Value(value, depth)) return false;
      // Duplicate names are all kept in their order, while lookups by name see only the first.
      out.names_.push_back(std::move(name));
      out.values_.push_back(std::move(value));
      return true;
    });
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  return JsonReader(text).Run(error);
}

}  // namespace kv

#pragma once
// A strict JSON reader (RFC 8259): objects, arrays, strings, numbers,
// true/false/null. Text that is not valid JSON is refused with the offset
// where reading stopped: raw control characters or invalid UTF-8 in strings,
// unknown escapes, \u escapes that leave a surrogate unpaired, numbers with
// leading zeros or out of the double range, text after the value, and nesting
// deeper than kMaxJsonDepth.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr int kMaxJsonDepth = 64;  // arrays and objects inside each other

class Json {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsNumber() const { return kind_ == Kind::Number; }
  bool IsBool() const { return kind_ == Kind::Bool; }

  double number() const { return number_; }
  bool boolean() const { return boolean_; }
  const std::string& text() const { return text_; }  // UTF-8
  const std::vector<Json>& items() const { return items_; }
  // An object's members in order: names()[i] names values()[i]. (Two vectors:
  // a pair holding the class itself is not accepted by every library.)
  const std::vector<std::string>& names() const { return names_; }
  const std::vector<Json>& values() const { return values_; }

  // The first member named `key`; a missing one is the shared null value.
  const Json& operator[](std::string_view key) const;
  bool Has(std::string_view key) const;

  // Typed reads with defaults, for optional members. Int rounds, and a number
  // out of the 64-bit range counts as absent.
  std::string Str(std::string_view key, std::string_view fallback) const;
  std::int64_t Int(std::string_view key, std::int64_t fallback) const;
  bool Flag(std::string_view key, bool fallback) const;

  static const Json& NullValue();

  // Building values, e.g. to lay options over a value that was read.
  static Json MakeNumber(double v);
  static Json MakeBool(bool v);
  static Json MakeObject();
  // Replaces the first member `key` of an object, or appends it.
  void Set(const std::string& key, Json value);

 private:
  friend class JsonReader;
  Kind kind_ = Kind::Null;
  double number_ = 0;
  bool boolean_ = false;
  std::string text_;
  std::vector<Json> items_;
  std::vector<std::string> names_;
  std::vector<Json> values_;
};

// Reads `text` as one JSON value; on failure returns nullopt and, when
// `error` is given, says what was wrong and at which byte offset.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace kv

#pragma once
// A small JSON reader for document descriptions: objects, arrays, strings,
// numbers, true/false/null. Depth and size are bounded; errors carry the offset.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::signkit {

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
  const std::string& text() const { return text_; }
  const std::vector<Json>& items() const { return items_; }
  const std::vector<std::pair<std::string, Json>>& members() const { return members_; }

  // Member lookup; a missing member is the shared null value.
  const Json& operator[](std::string_view key) const;
  bool Has(std::string_view key) const;

  // Typed reads with defaults, for optional members.
  std::string Str(std::string_view key, std::string_view fallback) const;
  std::int64_t Int(std::string_view key, std::int64_t fallback) const;
  bool Flag(std::string_view key, bool fallback) const;

  static const Json& NullValue();

  // Building values, for descriptions assembled from command-line options.
  static Json MakeNumber(double v);
  static Json MakeBool(bool v);
  static Json MakeObject();
  // Replaces the member `key` of an object, or appends it.
  void Set(const std::string& key, Json value);

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  double number_ = 0;
  bool boolean_ = false;
  std::string text_;
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
};

// Parses `text`; on failure returns nullopt and sets `error`.
std::optional<Json> ParseJson(std::string_view text, std::string* error);

}  // namespace kv::signkit

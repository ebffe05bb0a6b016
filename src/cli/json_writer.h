#pragma once
// A small JSON writer for the tool's output. Every text is written as valid
// JSON whatever bytes it holds: control characters are escaped and bytes
// that are not UTF-8 become U+FFFD.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::cli {

// `text` as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The name of the next member of an object.
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view text);
  JsonWriter& Int(std::int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  const std::string& text() const { return out_; }

 private:
  void BeforeValue();

  std::string out_;
  // Per open container: whether it has a member yet.
  std::vector<bool> hasItems_;
  bool afterKey_ = false;
};

}  // namespace kv::cli

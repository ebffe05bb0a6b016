#pragma once
// printf-like formatting of the program's own message texts. The pattern is
// always a string-table text; arguments (field names and other document text)
// are inserted as they are and never read as a pattern.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv {

class MessageArg {
 public:
  MessageArg(std::string_view text) : value_(std::string(text)) {}
  MessageArg(const char* text) : value_(std::string(text ? text : "")) {}
  MessageArg(const std::string& text) : value_(text) {}
  template <std::integral T>
  MessageArg(T number) : value_(static_cast<std::int64_t>(number)) {}

  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  const std::string& Text() const { return std::get<std::string>(value_); }
  std::int64_t Number() const { return std::get<std::int64_t>(value_); }

 private:
  std::variant<std::string, std::int64_t> value_;
};

// Understands %s %d %i %u %x %X %c and %%, with the flags '-' and '0', a width
// and the length letters h l ll z (which change nothing). A number given for
// %s prints in decimal, a text given for %d prints as it is; a missing
// argument prints nothing; an unknown conversion is copied as written.
// %x of a negative 32-bit value prints its two's complement, so a status code
// such as E_FAIL reads 80004005.
std::string FormatText(std::string_view pattern, const std::vector<MessageArg>& args);

}  // namespace kv

#pragma once
// Passwords travel as UTF-8 in this program; the pad library takes UTF-16.
// Every buffer here is wiped when it goes away.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/secret.h"

namespace kv {

// UTF-16 text in a heap buffer (a vector, never a short-string buffer),
// zero-terminated, wiped when it goes away.
class SecretU16 {
 public:
  SecretU16() = default;
  explicit SecretU16(std::vector<char16_t> zeroTerminated) : units_(std::move(zeroTerminated)) {}
  SecretU16(const SecretU16&) = delete;
  SecretU16& operator=(const SecretU16&) = delete;
  SecretU16(SecretU16&& other) noexcept : units_(std::move(other.units_)) { other.units_.clear(); }
  SecretU16& operator=(SecretU16&&) = delete;
  ~SecretU16();
  const char16_t* c_str() const { return units_.empty() ? u"" : units_.data(); }
  std::size_t size() const { return units_.empty() ? 0 : units_.size() - 1; }

 private:
  std::vector<char16_t> units_;
};

// Nullopt for text that is not valid UTF-8 / UTF-16.
std::optional<SecretU16> PasswordToUtf16(std::string_view utf8);
std::optional<SecretText> PasswordFromUtf16(std::u16string_view utf16);

}  // namespace kv

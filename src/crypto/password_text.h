#pragma once
// Passwords travel as UTF-8 in this program; the pad library takes UTF-16.
// Every buffer here is wiped when it goes away.
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class SecretU16 {
 public:
  SecretU16() = default;
  explicit SecretU16(std::u16string text) : text_(std::move(text)) {}
  SecretU16(const SecretU16&) = delete;
  SecretU16& operator=(const SecretU16&) = delete;
  SecretU16(SecretU16&& other) noexcept : text_(std::move(other.text_)) { other.text_.clear(); }
  ~SecretU16();
  const char16_t* c_str() const { return text_.c_str(); }
  std::size_t size() const { return text_.size(); }

 private:
  std::u16string text_;
};

class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string text) : text_(std::move(text)) {}
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { other.text_.clear(); }
  ~SecretText();
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// Nullopt for text that is not valid UTF-8 / UTF-16.
std::optional<SecretU16> PasswordToUtf16(std::string_view utf8);
std::optional<SecretText> PasswordFromUtf16(std::u16string_view utf16);

}  // namespace kv

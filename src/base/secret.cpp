/*
 * Copies text into a heap buffer with one extra zero byte, and wipes that buffer, terminator
 * included, before any holder drops or replaces it.
 */
#include "base/secret.h"

#include <cstring>

namespace kv {

SecretText::SecretText(std::string_view text) {
  // Empty text allocates nothing; c_str() then gives a literal empty string.
  if (text.empty()) return;
  chars_ = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(chars_.get(), text.data(), text.size());
  chars_[text.size()] = '\0';
  size_ = text.size();
}

SecretText::SecretText(SecretText&& other) noexcept
    : chars_(std::move(other.chars_)), size_(other.size_) {
  other.size_ = 0;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
  if (this != &other) {
    // This holder's own buffer is wiped before it takes the other's.
    Clear();
    chars_ = std::move(other.chars_);
    size_ = other.size_;
    other.size_ = 0;
  }
  return *this;
}

SecretText::~SecretText() { Clear(); }

SecretText SecretText::Take(std::string& source) {
  SecretText taken(source);
  SecureWipe(source);
  source.clear();
  return taken;
}

void SecretText::Clear() {
  if (chars_) SecureWipe(chars_.get(), size_ + 1);
  chars_.reset();
  size_ = 0;
}

}  // namespace kv

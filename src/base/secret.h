#pragma once
// Holders for passwords and key bytes. Their contents live on the heap only
// (never inside the object, as a short std::string keeps them), a move hands
// the buffer over and leaves the source empty, and whatever a holder drops
// (on assignment or destruction) is wiped first. Copies are explicit.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace kv {

class SecretBytes {
 public:
  SecretBytes() = default;
  // Takes the vector's heap buffer as it is: no copy is made.
  explicit SecretBytes(Bytes bytes) : bytes_(std::move(bytes)) {}
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) { other.bytes_.clear(); }
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
      SecureWipe(bytes_);
      bytes_ = std::move(other.bytes_);
      other.bytes_.clear();
    }
    return *this;
  }
  ~SecretBytes() { SecureWipe(bytes_); }

  SecretBytes Copy() const { return SecretBytes(Bytes(bytes_)); }

  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t* data() { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  ByteSpan span() const { return bytes_; }

 private:
  Bytes bytes_;
};

// A password as UTF-8 text, zero-terminated for the libraries that want a C
// string.
class SecretText {
 public:
  SecretText() = default;
  // Copies `text`; the caller wipes its own copy.
  explicit SecretText(std::string_view text);
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  SecretText(SecretText&& other) noexcept;
  SecretText& operator=(SecretText&& other) noexcept;
  ~SecretText();

  // Copies `source` and wipes it.
  static SecretText Take(std::string& source);
  SecretText Copy() const { return SecretText(view()); }

  std::string_view view() const { return {c_str(), size_}; }
  const char* c_str() const { return chars_ ? chars_.get() : ""; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Wipes and empties.
  void Clear();

  // The address of the heap buffer, for the tests that look at what a
  // moved-from or destroyed holder leaves behind.
  const char* buffer() const { return chars_.get(); }

 private:
  std::unique_ptr<char[]> chars_;
  std::size_t size_ = 0;
};

inline bool operator==(const SecretText& a, std::string_view b) { return a.view() == b; }

}  // namespace kv

#pragma once
// Byte buffers as they travel between the layers: owned vectors, borrowed spans.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#if __cplusplus >= 202002L
#include <span>
#endif

namespace kv {

using Bytes = std::vector<std::uint8_t>;

// A borrowed run of bytes. Our own type rather than std::span because the
// files that include qpdf's headers must build as C++17 under clang, and a
// type that crosses between those files and the rest must be the same in both.
class ByteSpan {
 public:
  using element_type = const std::uint8_t;
  using value_type = std::uint8_t;
  using iterator = const std::uint8_t*;

  constexpr ByteSpan() = default;
  constexpr ByteSpan(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Anything contiguous with bytes in it: Bytes, std::array, std::span.
  template <typename Range,
            typename = std::enable_if_t<
                std::is_convertible_v<decltype(std::declval<const Range&>().data()), const std::uint8_t*> &&
                !std::is_same_v<std::decay_t<Range>, ByteSpan>>>
  constexpr ByteSpan(const Range& range) : data_(range.data()), size_(range.size()) {}
#if __cplusplus >= 202002L
  constexpr operator std::span<const std::uint8_t>() const { return {data_, size_}; }
#endif

  constexpr const std::uint8_t* data() const { return data_; }
  constexpr std::size_t size() const { return size_; }
  constexpr std::size_t size_bytes() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr iterator begin() const { return data_; }
  constexpr iterator end() const { return data_ + size_; }
  constexpr const std::uint8_t& operator[](std::size_t i) const { return data_[i]; }
  constexpr const std::uint8_t& front() const { return data_[0]; }
  constexpr const std::uint8_t& back() const { return data_[size_ - 1]; }
  // As std::span: the caller keeps the counts inside the span.
  constexpr ByteSpan first(std::size_t n) const { return {data_, n}; }
  constexpr ByteSpan last(std::size_t n) const { return {data_ + size_ - n, n}; }
  constexpr ByteSpan subspan(std::size_t offset, std::size_t n = std::size_t(-1)) const {
    return {data_ + offset, n == std::size_t(-1) ? size_ - offset : n};
  }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

inline ByteSpan AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(std::string_view text) {
  ByteSpan s = AsBytes(text);
  return Bytes(s.begin(), s.end());
}

// Little-endian readers; the caller has checked the bounds.
inline std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t ReadI16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(ReadU16(p));
}
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void WriteU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void WriteU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Up to `size` bytes of `bytes` from `offset` into `out`, as a file read
// would give them: the count, fewer (or none) at the end.
inline std::int64_t CopyAt(ByteSpan bytes, std::uint64_t offset, std::uint8_t* out, std::size_t size) {
  if (offset >= bytes.size()) return 0;
  std::size_t n = std::min<std::size_t>(size, bytes.size() - static_cast<std::size_t>(offset));
  std::copy(bytes.begin() + offset, bytes.begin() + offset + n, out);
  return static_cast<std::int64_t>(n);
}

// Overwrites memory that held a secret in a way the optimiser keeps.
void SecureWipe(void* data, std::size_t size);
inline void SecureWipe(Bytes& bytes) { SecureWipe(bytes.data(), bytes.size()); }
inline void SecureWipe(std::string& text) { SecureWipe(text.data(), text.size()); }

}  // namespace kv

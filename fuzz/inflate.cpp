// The inflate wrapper with a capacity taken from the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "crypto/z_compression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t capacity = (static_cast<std::size_t>(data[0]) << 8 | data[1]) * 4;
  std::vector<std::uint8_t> out(capacity);
  std::size_t produced = capacity;
  kv::CZCompression::Inflate(data + 2, size - 2, out.data(), produced);
  if (produced > capacity) __builtin_trap();
  return 0;
}

/*
 * Fails the run when hex decoding returns nothing or returns more bytes than the input held.
 */
#include <cstddef>
#include <cstdint>

#include "pdfscan/hex_to_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = kv::HexToBytes(data, size);
  if (!bytes || bytes->size() > size) __builtin_trap();
  return 0;
}

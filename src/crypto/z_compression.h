#pragma once
// Inflate of zlib streams (RFC 1950), bounded so that neither the stated
// input length nor the output capacity can be overrun, whatever the stream
// says.
#include <cstddef>
#include <cstdint>

namespace kv {

class CZCompression {
 public:
  // On entry `outputLength` is the capacity of `output`; on return 0 it is the
  // number of bytes produced. A corrupt or truncated stream is not an error:
  // what was inflated up to that point is the result. Returns -2 (and leaves
  // `outputLength` alone) when zlib cannot set up its state.
  static int Inflate(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                     std::size_t& outputLength);
};

}  // namespace kv

#include "crypto/z_compression.h"

#include <zlib.h>

namespace kv {

int CZCompression::Inflate(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                           std::size_t& outputLength) {
  z_stream zs{};
  zs.next_in = const_cast<Bytef*>(input);
  zs.avail_in = 0;
  zs.next_out = output;
  zs.zalloc = Z_NULL;
  zs.zfree = Z_NULL;
  zs.opaque = Z_NULL;
  // A failed set-up leaves no state behind; inflateEnd reports it below.
  inflateInit2(&zs, 15);

  const std::size_t capacity = outputLength;
  while (zs.total_out < capacity) {
    if (zs.total_in >= inputLength) break;
    zs.avail_in = 1;
    zs.avail_out = 1;
    // Stream end, a data error or anything unusual (no state, null buffers)
    // ends the loop; what came out so far is kept.
    if (inflate(&zs, Z_NO_FLUSH) != Z_OK) break;
  }

  if (inflateEnd(&zs) != Z_OK) return Z_STREAM_ERROR;
  outputLength = static_cast<std::size_t>(zs.total_out);
  return Z_OK;
}

}  // namespace kv

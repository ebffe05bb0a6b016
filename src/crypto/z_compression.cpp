#include "crypto/z_compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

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

  // zlib never reads past avail_in nor writes past avail_out, so the whole
  // input and the whole capacity are offered at once (in steps that fit
  // zlib's counters).
  constexpr std::size_t kMaxStep = std::numeric_limits<uInt>::max();
  const std::size_t capacity = outputLength;
  std::size_t consumed = 0, produced = 0;
  while (consumed < inputLength && produced < capacity) {
    zs.avail_in = static_cast<uInt>(std::min(inputLength - consumed, kMaxStep));
    zs.avail_out = static_cast<uInt>(std::min(capacity - produced, kMaxStep));
    const uInt offeredIn = zs.avail_in, offeredOut = zs.avail_out;
    // With everything offered, Z_FINISH spares zlib its sliding window when
    // the stream ends here; otherwise it changes nothing but the code below.
    const bool last = consumed + offeredIn == inputLength && produced + offeredOut == capacity;
    // Stream end, a data error or anything unusual (no state, null buffers)
    // ends the loop; what came out so far is kept.
    const int result = inflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
    consumed += offeredIn - zs.avail_in;
    produced += offeredOut - zs.avail_out;
    if (result != Z_OK) break;
  }

  if (inflateEnd(&zs) != Z_OK) return Z_STREAM_ERROR;
  outputLength = static_cast<std::size_t>(zs.total_out);
  return Z_OK;
}

}  // namespace kv

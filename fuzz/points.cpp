// DecodePoints, SetPoints and GetPoint on arbitrary records.
#include <cstddef>
#include <cstdint>

#include "biometric/point_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::Bytes record(data, data + size);
  kv::CRawData target;
  kv::Status result = kv::kFail;
  // Points are set into the target only when decoding yields a value, and they are read back only
  // when SetPoints reports kOk.
  if (auto points = kv::DecodePoints(target, record, result)) {
    if (target.SetPoints(*points) == kv::kOk) {
      std::int32_t x, y, p;
      std::uint32_t t;
      // The loop runs to UsablePoints inclusive, so GetPoint is also called with the index one
      // past the last usable point.
      for (std::size_t i = 0; i <= target.UsablePoints(); ++i) target.GetPoint(i, &x, &y, &p, &t);
    }
  }
  // DecodeRecord gets the raw bytes on its own, apart from the steps above.
  kv::DecodeRecord(kv::ByteSpan(data, size));
  return 0;
}

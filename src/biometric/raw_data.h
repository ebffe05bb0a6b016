#pragma once
// The pen points of one signature with the header values and the figures
// derived from them when the points are loaded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/status.h"
#include "crypto/z_compression.h"

namespace kv {

// One pen point. p = 0 is pen up; t is in the record's time unit (ms).
struct BiometricPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t p = 0;
  std::uint32_t t = 0;
};
static_assert(sizeof(BiometricPoint) == 16, "point arrays are walked as 16-byte records");

// The plain figures of a point set; the defaults stand until a record is decoded.
struct PointSetFigures {
  int penUpCount = 0;
  int penDownCount = 0;
  std::uint32_t duration = 0;  // sum of the time steps, modulo 2^32
  int sampleInterval = 4;
  double valueC = 2150.0;
  double valueD = 1700.0;
  int hwType = 6;
};

class CRawData : public PointSetFigures, public CZCompression {
 public:
  // The duration stops at the first point of the stroke after this many.
  static constexpr std::size_t kMaxStrokes = 800;

  // Replaces the points by a copy of `source`, counts them and computes the
  // duration. kFail when `source` is empty (the object is cleared all the same).
  Status SetPoints(std::span<const BiometricPoint> source);

  // False without points or for an index beyond the usable points. Any output
  // may be null. The first point always reports pressure 0.
  bool GetPoint(std::size_t index, std::int32_t* x, std::int32_t* y, std::int32_t* p,
                std::uint32_t* t) const;

  // Drops the points. True when there were points to drop.
  bool Clear();

  // penUpCount + penDownCount: the points that GetPoint and the graphs reach
  // (never more than the array holds, whatever the public counts say).
  std::size_t UsablePoints() const {
    long long n = static_cast<long long>(penUpCount) + penDownCount;
    return n <= 0 ? 0 : std::min(static_cast<std::size_t>(n), points.size());
  }

  std::vector<BiometricPoint> points;

 private:
  void Count();
  void SumDuration();
};

}  // namespace kv

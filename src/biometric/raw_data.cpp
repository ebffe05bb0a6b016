#include "biometric/raw_data.h"

#include <climits>

namespace kv {

Status CRawData::SetPoints(std::span<const BiometricPoint> source) {
  Clear();
  penUpCount = 0;
  penDownCount = 0;
  duration = 0;
  // The counts are ints; a larger array cannot come from a record anyway.
  if (source.empty() || source.size() > static_cast<std::size_t>(INT_MAX)) return kFail;

  points.assign(source.begin(), source.end());
  Count();
  SumDuration();
  return kOk;
}

void CRawData::Count() {
  // Points at (0, 0) are not counted; they still take their place in the
  // array, so they shorten the range that the usable count reaches.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BiometricPoint& q = points[i];
    if (q.x == 0 && q.y == 0) continue;
    if (q.p == 0 && i > 0)
      ++penUpCount;
    else
      ++penDownCount;
  }
}

void CRawData::SumDuration() {
  const std::size_t n = UsablePoints();
  std::size_t strokes = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const BiometricPoint& q = points[i];
    if (i > 0) duration += q.t - points[i - 1].t;
    if (i == 0 || q.p == 0) {
      // The time step to the first point past the last stroke still counts.
      if (strokes == kMaxStrokes) break;
      ++strokes;
    }
  }
}

bool CRawData::GetPoint(std::size_t index, std::int32_t* x, std::int32_t* y, std::int32_t* p,
                        std::uint32_t* t) const {
  if (points.empty() || index >= UsablePoints()) return false;
  const BiometricPoint& q = points[index];
  if (x != nullptr) *x = q.x;
  if (y != nullptr) *y = q.y;
  if (p != nullptr) *p = index == 0 ? 0 : q.p;
  if (t != nullptr) *t = q.t;
  return true;
}

bool CRawData::Clear() {
  bool hadPoints = !points.empty();
  if (hadPoints) {
    penUpCount = 0;
    penDownCount = 0;
    duration = 0;
    points.clear();
    points.shrink_to_fit();
  }
  return hadPoints;
}

}  // namespace kv

#include "biometric/raw_data.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kv {

Status CRawData::SetPoints(std::span<const BiometricPoint> source) {
  Clear();
  penUpCount = 0;
  penDownCount = 0;
  duration = 0;
  pathAccumulator = 0.0;
  for (RangeRect& r : ranges) r = RangeRect{};
  // The counts are ints; a larger array cannot come from a record anyway.
  if (source.empty() || source.size() > static_cast<std::size_t>(INT_MAX)) return kFail;

  points.assign(source.begin(), source.end());
  Count();
  WalkStrokes();
  if (ranges[kVelocityRange].IsEmpty()) ComputeVelocityRange();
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

void CRawData::WalkStrokes() {
  strokeMinima.assign(kMaxStrokes, StrokeMinimum{});
  const std::size_t n = UsablePoints();
  std::size_t strokes = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const BiometricPoint& q = points[i];
    if (i > 0) duration += q.t - points[i - 1].t;
    if (i == 0 || q.p == 0) {
      // The table is full: the time step to this point still counts.
      if (strokes == kMaxStrokes) break;
      ++strokes;
    }
    StrokeMinimum& m = strokeMinima[strokes - 1];
    m.x = std::min(m.x, static_cast<std::uint32_t>(q.x));
    m.y = std::min(m.y, static_cast<std::uint32_t>(q.y));
  }
}

void CRawData::ComputeVelocityRange() {
  const std::size_t n = UsablePoints();
  if (n == 0) return;
  const BiometricPoint* start = &points[0];
  double sum = 0.0;
  std::int64_t maxSpeed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const BiometricPoint& q = points[i];
    if (i > 0 && q.p == 0) {  // a pen lift starts a new window
      start = &q;
      sum = 0.0;
    }
    const double dx = static_cast<double>(q.x) - start->x;
    const double dy = static_cast<double>(q.y) - start->y;
    sum += std::sqrt(dx * dx + dy * dy);
    pathAccumulator += sum;
    const std::uint32_t elapsed = q.t - start->t;
    if (elapsed > 10) {
      const double speed = sum / elapsed * 10.0;
      if (speed > static_cast<double>(maxSpeed))
        maxSpeed =
            speed >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<std::int64_t>(speed);
      start = &q;
      sum = 0.0;
    }
  }
  if (pathAccumulator > 0.0 && duration > 0)
    ranges[kVelocityRange] = RangeRect{0, 0, static_cast<std::int64_t>(duration), maxSpeed};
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
  strokeMinima.clear();
  strokeMinima.shrink_to_fit();
  bool hadPoints = !points.empty();
  if (hadPoints) {
    penUpCount = 0;
    penDownCount = 0;
    duration = 0;
    pathAccumulator = 0.0;
    points.clear();
    points.shrink_to_fit();
  }
  markers.fill(0xffffffffu);
  markerTail = 0;
  return hadPoints;
}

}  // namespace kv

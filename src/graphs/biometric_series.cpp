#include "graphs/biometric_series.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Straight distance between two pen positions. The squares are taken in
// double, so that points far apart on a large pad cannot overflow.
double Distance(const BiometricPoint& a, const BiometricPoint& b) {
  double dx = static_cast<double>(a.x) - b.x;
  double dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

std::span<const BiometricPoint> CurvePoints(const CRawData& data) {
  return std::span<const BiometricPoint>(data.points).first(data.UsablePoints());
}

double TotalDuration(std::span<const BiometricPoint> points) {
  double total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) total += Interval(points[i - 1].t, points[i].t);
  return total;
}

// Both rates walk the same way: a reference point R, the distance S gathered
// since R, and a new value only once more than `holdMs` has passed since R.
// While R stays, each point adds its own straight distance from R to S again.
namespace {

template <typename NewValue>
std::vector<SeriesSample> RateSeries(std::span<const BiometricPoint> points, std::uint32_t holdMs,
                                     NewValue newValue, bool liftResetsValue) {
  std::vector<SeriesSample> samples;
  samples.reserve(points.size());
  if (points.empty()) return samples;
  BiometricPoint reference = points[0];
  double path = 0, elapsed = 0, last = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BiometricPoint& point = points[i];
    path += Distance(reference, point);
    std::uint32_t dt = Interval(reference.t, point.t);
    if (IsPenLift(points, i)) {
      path = 0;
      if (liftResetsValue) last = 0;
      reference = point;
      elapsed += dt;
      samples.push_back({i, elapsed, 0, SampleKind::PenLift});
    } else if (dt > holdMs) {
      last = newValue(path / dt, dt);
      path = 0;
      reference = point;
      elapsed += dt;
      samples.push_back({i, elapsed, last, SampleKind::Value});
    } else {
      samples.push_back({i, elapsed, last, SampleKind::Held});
    }
  }
  return samples;
}

}  // namespace

std::vector<SeriesSample> VelocitySeries(std::span<const BiometricPoint> points) {
  return RateSeries(points, kVelocityHoldMs, [](double velocity, std::uint32_t) { return velocity; }, true);
}

std::vector<SeriesSample> AccelerationSeries(std::span<const BiometricPoint> points) {
  double previousVelocity = 0, previousInterval = 0;
  auto acceleration = [&](double velocity, std::uint32_t dt) {
    // Summed in double: two wrapped intervals cannot add up to a zero divisor.
    double a = (velocity - previousVelocity) / (previousInterval + dt);
    previousVelocity = velocity;
    previousInterval = dt;
    return a;
  };
  return RateSeries(points, kAccelerationHoldMs, acceleration, false);
}

std::vector<SeriesSample> PointValueSeries(std::span<const BiometricPoint> points, PointValue which) {
  std::vector<SeriesSample> samples;
  samples.reserve(points.size());
  double before = 0, current = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) current += Interval(points[i - 1].t, points[i].t);
    const BiometricPoint& point = points[i];
    double value = which == PointValue::X ? point.x : which == PointValue::Y ? point.y : (i == 0 ? 0 : point.p);
    samples.push_back({i, before, value, IsPenLift(points, i) ? SampleKind::PenLift : SampleKind::Value});
    before = current;
  }
  return samples;
}

double MaxVelocity(const CRawData& data) {
  double largest = 0;
  for (const SeriesSample& s : VelocitySeries(CurvePoints(data)))
    if (s.kind == SampleKind::Value) largest = std::max(largest, s.value);
  return largest;
}

ValueRange AccelerationRange(const CRawData& data) {
  ValueRange range;
  for (const SeriesSample& s : AccelerationSeries(CurvePoints(data))) {
    if (s.kind != SampleKind::Value) continue;
    range.min = std::min(range.min, s.value);
    range.max = std::max(range.max, s.value);
  }
  return range;
}

}  // namespace kv

#pragma once
// The values behind the curves, one sample per point: velocity and
// acceleration from the path between reference points, and the plain
// pressure, x and y of each point, with the pen lifts between the strokes.
// The curves and the CSV export read the same samples.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "biometric/raw_data.h"

namespace kv {

enum class SampleKind {
  Value,   // a value computed at this point
  Held,    // the last value again: too little time has passed since the reference point
  PenLift  // the pen is up (the first point always counts as up)
};

struct SeriesSample {
  std::size_t index = 0;  // the point
  double elapsed = 0;     // ms: velocity and acceleration at the reference point, the others at the point before
  double value = 0;       // 0 for a lift of the velocity or acceleration
  SampleKind kind = SampleKind::Value;
};

// Intervals shorter than or equal to these are too short for a new value.
inline constexpr std::uint32_t kVelocityHoldMs = 1;
inline constexpr std::uint32_t kAccelerationHoldMs = 10;

// The points the curves walk: the usable ones of `data`, in order.
std::span<const BiometricPoint> CurvePoints(const CRawData& data);

// Pen-lift point: the first point and every point without pressure.
inline bool IsPenLift(std::span<const BiometricPoint> points, std::size_t i) { return i == 0 || points[i].p == 0; }

// Time from one stamp to the next, modulo 2^32: a stamp that runs back by 1 is 4294967295 ms later.
inline std::uint32_t Interval(std::uint32_t from, std::uint32_t to) { return to - from; }

// Sum of the intervals between consecutive points, without wrapping.
double TotalDuration(std::span<const BiometricPoint> points);

std::vector<SeriesSample> VelocitySeries(std::span<const BiometricPoint> points);
std::vector<SeriesSample> AccelerationSeries(std::span<const BiometricPoint> points);

enum class PointValue { Pressure, X, Y };
// Each point's own value, placed at the elapsed time of the point before it.
std::vector<SeriesSample> PointValueSeries(std::span<const BiometricPoint> points, PointValue which);

struct ValueRange {
  double min = 0;
  double max = 0;
};

// Largest computed velocity, 0 when there is none.
double MaxVelocity(const CRawData& data);
// Smallest and largest computed acceleration, each starting from 0.
ValueRange AccelerationRange(const CRawData& data);

}  // namespace kv

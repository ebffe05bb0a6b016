/*
 * Turns pen events into strokes of points on a pad surface and encodes them as a record. PenDown
 * opens a stroke, PenMove adds to it only while the pen is down, and PenUp closes it with the last
 * point's pressure level. Add clamps positions into the surface, keeps time from the first event
 * from running back, and drops exact repeats.
 */
#include "components/pad_stroke_recorder.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Readers skip a point at (0, 0), so the surface starts at 1.
std::int32_t PadUnit(double value, std::int16_t extent) {
  // With a width of 2150, x runs from 1 to 2149; an extent of 2 or less gives the range 1 to 1.
  const double high = std::max<double>(extent - 1, 1);
  if (!std::isfinite(value)) value = 1;
  return static_cast<std::int32_t>(std::lround(std::clamp(value, 1.0, high)));
}

// The usual step between two points of a stroke, for the header's interval.
std::int16_t MedianStep(const std::vector<Stroke>& strokes) {
  std::vector<std::int32_t> steps;
  for (const Stroke& stroke : strokes)
    for (std::size_t i = 1; i < stroke.size(); ++i)
      if (stroke[i].t > stroke[i - 1].t) steps.push_back(stroke[i].t - stroke[i - 1].t);
  if (steps.empty()) return 4;
  // The upper median: for steps 3, 4, 8, 10 the element at index 2 is 8; with no rising timestamps
  // the interval is 4.
  auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
  std::nth_element(steps.begin(), middle, steps.end());
  return static_cast<std::int16_t>(std::min<std::int32_t>(*middle, 0x7fff));
}

}  // namespace

std::int32_t PadStrokeRecorder::Level(std::optional<double> pressure) const {
  const int top = std::max(pad_.pressureLevels - 1, 1);
  // A missing, zero, negative or NaN pressure gives level 1; with 1024 levels, pressure 0.5 gives
  // lround(511.5) = 512.
  if (!pressure || !(*pressure > 0)) return 1;
  return static_cast<std::int32_t>(std::clamp<long>(std::lround(*pressure * top), 1, top));
}

void PadStrokeRecorder::Add(double x, double y, std::int32_t p, std::int64_t ms) {
  if (full()) return;
  if (!firstMs_) firstMs_ = ms;
  const std::int64_t elapsed = std::clamp<std::int64_t>(ms - *firstMs_, 0, 0x7fffffff);
  // Events that arrive out of order must not make time run back.
  const auto t = std::max(static_cast<std::int32_t>(elapsed), lastT_);
  PenPoint point{PadUnit(x, pad_.area.width), PadUnit(y, pad_.area.height), p, t};
  Stroke& stroke = strokes_.back();
  if (!stroke.empty()) {
    const PenPoint& last = stroke.back();
    // A point equal in position and level to the stroke's last one is dropped even when time moved
    // on.
    if (last.x == point.x && last.y == point.y && last.p == point.p) return;
  }
  stroke.push_back(point);
  lastT_ = t;
  ++points_;
}

void PadStrokeRecorder::PenDown(double x, double y, std::optional<double> pressure, std::int64_t ms) {
  // A second PenDown without PenUp first closes the open stroke at the new position.
  if (penDown_) PenUp(x, y, ms);
  if (full()) return;
  strokes_.emplace_back();
  penDown_ = true;
  Add(x, y, Level(pressure), ms);
}

void PadStrokeRecorder::PenMove(double x, double y, std::optional<double> pressure, std::int64_t ms) {
  if (penDown_) Add(x, y, Level(pressure), ms);
}

void PadStrokeRecorder::PenUp(double x, double y, std::int64_t ms) {
  if (!penDown_) return;
  if (!strokes_.back().empty()) Add(x, y, strokes_.back().back().p, ms);
  penDown_ = false;
  // A stroke left without points is removed so none is encoded empty.
  if (strokes_.back().empty()) strokes_.pop_back();
}

void PadStrokeRecorder::Clear() {
  strokes_.clear();
  points_ = 0;
  penDown_ = false;
  firstMs_.reset();
  lastT_ = 0;
}

Bytes PadStrokeRecorder::Record() const {
  if (empty()) return {};
  RecordSpec spec;
  spec.format = 10;
  spec.hwType = pad_.hwType;
  spec.valueA = spec.valueB = pad_.area.resolution;
  spec.valueC = pad_.area.width;
  spec.valueD = pad_.area.height;
  spec.sampleInterval = MedianStep(strokes_);
  spec.strokes = strokes_;
  // Our captures are never enciphered, so no format key is used.
  return EncodeRecord(spec, FormatKeySettings{});
}

}  // namespace kv

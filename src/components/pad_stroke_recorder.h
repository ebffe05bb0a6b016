#pragma once
// Pen input of an on-screen pad turned into a record: strokes between pen
// lifts, positions in pad units, pressure in the pad's levels and time in
// milliseconds from the first point.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "biometric/record_writer.h"
#include "components/pad_input.h"

namespace kv {

class PadStrokeRecorder {
 public:
  explicit PadStrokeRecorder(const PadCaptureRequest& pad) : pad_(pad) {}

  // Positions in pad units, held inside the pad. `pressure` runs from 0 to 1
  // where the device measures it; without a measure, or with none at all while
  // the pen is down (a tablet that reports no pressure), the point gets the
  // lightest level, 1. `ms` is any millisecond clock.
  void PenDown(double x, double y, std::optional<double> pressure, std::int64_t ms);
  // Ignored while the pen is up: a mouse that moves without its button.
  void PenMove(double x, double y, std::optional<double> pressure, std::int64_t ms);
  // Ends the stroke; a release away from the last point adds that point.
  void PenUp(double x, double y, std::int64_t ms);
  void Clear();

  bool penIsDown() const { return penDown_; }
  bool empty() const { return points_ == 0; }
  std::size_t pointCount() const { return points_; }
  // A record holds no more points than its 16-bit counts allow; later points are dropped.
  bool full() const { return points_ >= kMaxRecordPoints; }
  const std::vector<Stroke>& strokes() const { return strokes_; }

  // The format-10 record, deflated, with the request's hardware type and pad
  // surface; empty when nothing was drawn.
  Bytes Record() const;

 private:
  void Add(double x, double y, std::int32_t p, std::int64_t ms);
  std::int32_t Level(std::optional<double> pressure) const;

  PadCaptureRequest pad_;
  std::vector<Stroke> strokes_;
  std::size_t points_ = 0;
  bool penDown_ = false;
  std::optional<std::int64_t> firstMs_;
  std::int32_t lastT_ = 0;
};

}  // namespace kv

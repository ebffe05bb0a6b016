#pragma once
// Handwriting-like pen strokes made from a seed: smooth paths with varying
// pressure and time stamps, inside a pad's coordinate range.
#include <cstdint>

#include "biometric/record_writer.h"
#include "rng.h"

namespace kv::signkit {

struct StrokeShape {
  int strokes = 3;
  int points = 120;  // over all strokes, at least one per stroke
  std::int32_t width = 2000, height = 1500;
  std::int32_t interval = 4;  // milliseconds between points of a stroke
};

std::vector<Stroke> GenerateStrokes(Rng& rng, const StrokeShape& shape);

}  // namespace kv::signkit

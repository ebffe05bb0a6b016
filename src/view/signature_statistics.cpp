/*
 * Turns a decoded picture into the figures shown beside a signature, then into text lines.
 * ComputeStatistics counts points and strokes, takes the pressure range over pen-down points and
 * finds the median time step. StatisticsLines formats each figure with one language's texts and
 * uses Seconds for the duration.
 */
#include "view/signature_statistics.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/message_format.h"

namespace kv {

SignatureStatistics ComputeStatistics(const SignaturePicture& picture) {
  SignatureStatistics s;
  // Counts above INT_MAX are capped, so they do not wrap when narrowed to int.
  s.points = static_cast<int>(std::min<std::size_t>(picture.points.size(), INT_MAX));
  s.strokes = static_cast<int>(std::min<std::size_t>(picture.strokes.size(), INT_MAX));
  s.durationMs = picture.duration;
  s.binaryPressure = picture.pressureLevels <= 1;

  bool anyDown = false;
  std::vector<std::uint32_t> steps;
  for (const PictureStroke& stroke : picture.strokes) {
    // Each stroke's first point is the lift that opens it, so it adds no pressure value and serves
    // only as the earlier stamp of the first step.
    for (std::size_t i = stroke.first + 1; i <= stroke.last; ++i) {
      const BiometricPoint& q = picture.points[i];
      // The first pen-down point seeds both bounds; with no pen-down point they stay 0.
      s.minPressure = anyDown ? std::min(s.minPressure, q.p) : q.p;
      s.maxPressure = anyDown ? std::max(s.maxPressure, q.p) : q.p;
      anyDown = true;
      // Steps that run backwards wrap to huge values as unsigned numbers;
      // only forward steps of up to a second say how often the pad samples.
      const std::uint32_t step = q.t - picture.points[i - 1].t;
      if (step > 0 && step <= 1000) steps.push_back(step);
    }
  }
  if (steps.empty()) {
    s.samplingIntervalMs = picture.sampleInterval;
  } else {
    auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    // nth_element puts the median in place without a full sort. With an even count it takes the
    // upper middle value: steps {5, 7, 8, 10} give 8.
    std::nth_element(steps.begin(), middle, steps.end());
    s.samplingIntervalMs = static_cast<int>(*middle);
  }
  return s;
}

std::string Seconds(std::uint32_t milliseconds) {
  char text[32];
  // %03u keeps leading zeros, so 1234 ms prints as 1.234 and 5 ms as 0.005.
  std::snprintf(text, sizeof text, "%u.%03u", milliseconds / 1000, milliseconds % 1000);
  return text;
}

std::vector<std::string> StatisticsLines(const SignatureStatistics& s, const DrawingTexts& texts) {
  return {
      FormatText(texts.points, {s.points}),
      FormatText(texts.strokes, {s.strokes}),
      FormatText(texts.duration, {Seconds(s.durationMs)}),
      s.binaryPressure ? texts.pressureBinary : FormatText(texts.pressure, {s.minPressure, s.maxPressure}),
      FormatText(texts.sampling, {s.samplingIntervalMs}),
  };
}

}  // namespace kv

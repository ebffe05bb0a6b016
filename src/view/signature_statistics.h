#pragma once
// The figures the drawing shows beside a signature: points, strokes,
// duration, pressure range and sampling interval.
#include <cstdint>
#include <string>
#include <vector>

#include "view/signature_picture.h"
#include "view/view_texts.h"

namespace kv {

struct SignatureStatistics {
  int points = 0;
  int strokes = 0;
  std::uint32_t durationMs = 0;
  bool binaryPressure = true;     // the pad knows only pen down and up
  int minPressure = 0;            // over the pen-down points
  int maxPressure = 0;
  int samplingIntervalMs = 0;     // the usual time step within a stroke
};

// The sampling interval is the median of the forward time steps within
// strokes; a signature without such a step gives the header's interval.
SignatureStatistics ComputeStatistics(const SignaturePicture& picture);

// One text per figure, in the order of the struct.
std::vector<std::string> StatisticsLines(const SignatureStatistics& statistics, const DrawingTexts& texts);

// "1.234" for 1234 ms.
std::string Seconds(std::uint32_t milliseconds);

}  // namespace kv

#pragma once
// The figures an examiner reads first when a signature stands beside a
// reference signature: how long, in how many strokes, how fast and how hard
// each was written. Figures only; the comparison itself is the examiner's.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "view/view_texts.h"

namespace kv {

class FormatKeySettings;

struct SignatureFigures {
  bool decoded = false;
  std::uint32_t durationMs = 0;      // as the decoder counts it, first to last point
  int strokes = 0;
  std::uint32_t penDownMs = 0;       // the strokes' own time, lifts left out
  double meanVelocity = 0;           // pad units per ms over the pen-down time
  double maxVelocity = 0;            // the largest value of the velocity graph
  std::optional<double> meanPressure;  // nothing for a pad without pressure levels
};

// The figures of `record`, its points deciphered with the session's format
// keys where given, else the built-in keys.
SignatureFigures ComputeFigures(ByteSpan record, const FormatKeySettings* sessionKeys = nullptr);

struct FigureRow {
  std::string label;
  std::string document;
  std::string reference;
};

// One row per figure; a signature that does not decode shows dashes.
std::vector<FigureRow> ComparisonRows(const SignatureFigures& document, const SignatureFigures& reference,
                                      const ComparisonTexts& texts);

}  // namespace kv

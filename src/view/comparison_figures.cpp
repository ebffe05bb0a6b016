/*
 * Derives a signature's figures from its record and turns two sets of figures into labelled text
 * rows for a side-by-side table. ComputeFigures decodes the record, builds the stroke picture and
 * sums path length, pen-down time and pressure over the strokes. ComparisonRows formats both
 * signatures through one table of label and formatter pairs.
 */
#include "view/comparison_figures.h"

#include <cmath>
#include <cstdio>

#include "app/message_format.h"
#include "biometric/point_decoder.h"
#include "graphs/biometric_series.h"
#include "view/signature_picture.h"
#include "view/signature_statistics.h"

namespace kv {
namespace {

constexpr char kNoFigure[] = "\u2013";

// Fixed-point text with `decimals` places: Decimal(1.234) gives "1.23" and Decimal(57.6, 0) gives
// "58".
std::string Decimal(double value, int decimals = 2) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

SignatureFigures ComputeFigures(ByteSpan record, const FormatKeySettings* sessionKeys) {
  SignatureFigures figures;
  DecodedRecord decoded = DecodeRecord(record, sessionKeys);
  // A record that fails to decode returns the default figures with decoded false, and
  // ComparisonRows shows those as kNoFigure.
  if (decoded.status != kOk) return figures;
  const SignaturePicture picture = PictureFromRawData(decoded.data);
  figures.decoded = true;
  figures.durationMs = decoded.data.duration;
  figures.strokes = static_cast<int>(picture.strokes.size());
  figures.maxVelocity = MaxVelocity(decoded.data);

  double path = 0;
  double pressureSum = 0;
  std::size_t pressed = 0;
  for (const PictureStroke& stroke : picture.strokes) {
    const std::vector<BiometricPoint>& q = picture.points;
    // A stroke's time may wrap like any time stamp; only forward time counts.
    if (q[stroke.last].t >= q[stroke.first].t) figures.penDownMs += q[stroke.last].t - q[stroke.first].t;
    // Each point after a stroke's first adds one segment. A stroke over points 4..7 adds three
    // lengths and three pressures; a one-point stroke adds nothing.
    for (std::size_t i = stroke.first + 1; i <= stroke.last; ++i) {
      path += std::hypot(static_cast<double>(q[i].x) - q[i - 1].x, static_cast<double>(q[i].y) - q[i - 1].y);
      pressureSum += q[i].p;
      ++pressed;
    }
  }
  // Velocity is in pad units per millisecond, so 1500 units over 750 ms gives 2.0. With no
  // pen-down time it stays 0.
  if (figures.penDownMs > 0) figures.meanVelocity = path / figures.penDownMs;
  // A pad with one pressure level, or strokes without segments, leave meanPressure empty, which
  // the rows show as noPressure.
  if (picture.pressureLevels > 1 && pressed > 0) figures.meanPressure = pressureSum / static_cast<double>(pressed);
  return figures;
}

std::vector<FigureRow> ComparisonRows(const SignatureFigures& document, const SignatureFigures& reference,
                                      const ComparisonTexts& texts) {
  using Text = std::string (*)(const SignatureFigures&, const ComparisonTexts&);
  const std::pair<const std::string*, Text> rows[] = {
      {&texts.duration, [](const SignatureFigures& f, const ComparisonTexts& t) {
         return FormatText(t.seconds, {Seconds(f.durationMs)});
       }},
      {&texts.strokes, [](const SignatureFigures& f, const ComparisonTexts&) { return std::to_string(f.strokes); }},
      {&texts.penDownTime, [](const SignatureFigures& f, const ComparisonTexts& t) {
         return FormatText(t.seconds, {Seconds(f.penDownMs)});
       }},
      {&texts.meanVelocity, [](const SignatureFigures& f, const ComparisonTexts& t) {
         return FormatText(t.velocity, {Decimal(f.meanVelocity)});
       }},
      {&texts.maxVelocity, [](const SignatureFigures& f, const ComparisonTexts& t) {
         return FormatText(t.velocity, {Decimal(f.maxVelocity)});
       }},
      {&texts.meanPressure, [](const SignatureFigures& f, const ComparisonTexts& t) {
         return f.meanPressure ? Decimal(*f.meanPressure, 0) : t.noPressure;
       }},
  };
  std::vector<FigureRow> out;
  for (const auto& [label, text] : rows) {
    out.push_back({*label, document.decoded ? text(document, texts) : kNoFigure,
                   reference.decoded ? text(reference, texts) : kNoFigure});
  }
  return out;
}

}  // namespace kv

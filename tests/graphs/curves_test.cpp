#include "graphs/curves.h"

#include <gtest/gtest.h>

#include "plot_fixture.h"

namespace kv {
namespace {

using test::CurveLines;
using test::ExpectedLine;
using test::FixedParent;
using test::LoadPoints;
using test::MakePlot;
using test::RecordingCanvas;

// One stroke, a lift, a second stroke. From P0: 5 units in 10 ms (0.5); P2
// only 1 ms after P1 (held); P3 2 ms after P1, with the straight distances
// P1-P2 and P1-P3 gathered (15 / 2 = 7.5); the lift; 5 units in 10 ms again.
const std::vector<BiometricPoint> kVelocityPoints = {
    {10, 10, 5, 0}, {13, 14, 5, 10}, {16, 18, 5, 11}, {19, 22, 5, 12}, {19, 22, 0, 20}, {22, 26, 5, 30}};

// Intervals above 10 ms: a = 0.25 / 20, held 5 ms later, a = 0.75 / 40 at
// P3, the lift, then a = (1/6 - 1) / 50.
const std::vector<BiometricPoint> kAccelerationPoints = {
    {10, 10, 5, 0}, {13, 14, 5, 20}, {16, 18, 5, 25}, {22, 26, 5, 40}, {22, 26, 0, 50}, {25, 30, 5, 80}};

// Two strokes of pressure, a lift between them.
const std::vector<BiometricPoint> kPressurePoints = {
    {10, 10, 7, 0}, {11, 11, 100, 10}, {12, 12, 200, 20}, {13, 13, 0, 30}, {14, 14, 300, 40}, {15, 15, 400, 60}};

std::vector<BiometricPoint> Binary(std::vector<BiometricPoint> points) {
  for (BiometricPoint& p : points) p.p = p.p == 0 ? 0 : 1;
  return points;
}

struct CurveCase {
  const char* name;
  int kind;
  std::vector<BiometricPoint> points;
  double yMin, yMax;  // the range the graph window hands over
  std::vector<ExpectedLine> lines;
};

class CurveLinesTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveLinesTest, DrawsThePixelsOfItsRules) {
  const CurveCase& c = GetParam();
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  LoadPoints(plot, c.points);
  plot.SetYRange(c.yMin, c.yMax);
  RecordingCanvas canvas;
  DrawCurve(plot, &canvas, c.kind);
  EXPECT_EQ(CurveLines(canvas), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CurveLinesTest,
    ::testing::Values(
        // Over time: x scale 240 / 30 ms = 8, y scale 120 / 12 = 10. The held
        // point stays at the time of its reference point; the marker of the
        // lift stands one pixel right of the last sample, and the next stroke
        // rises from the baseline with a marker from its value to the top.
        CurveCase{"VelocityOverTime", kVelocityOverTime, kVelocityPoints, 0, 12,
                  {{105, 168, 185, 163, false},
                   {185, 163, 185, 163, false},
                   {185, 163, 201, 93, false},
                   {202, 168, 202, 48, true},
                   {265, 168, 345, 163, false},
                   {266, 163, 266, 48, true}}},
        // Over points: 240 / 6 points = 40 pixels per point; no marker at the lift itself.
        CurveCase{"VelocityOverPoints", kVelocityOverPoints, kVelocityPoints, 0, 12,
                  {{105, 168, 145, 163, false},
                   {145, 163, 185, 163, false},
                   {185, 163, 225, 93, false},
                   {265, 168, 305, 163, false},
                   {266, 163, 266, 48, true}}},
        // x scale 240 / 80 ms = 3, y scale 120 / 0.12 = 1000 from -0.04; the
        // acceleration's markers run over the whole height at the last x.
        CurveCase{"AccelerationOverTime", kAccelerationOverTime, kAccelerationPoints, -0.04, 0.08,
                  {{105, 168, 165, 115, false},
                   {165, 115, 165, 115, false},
                   {165, 115, 225, 109, false},
                   {226, 168, 226, 48, true},
                   {255, 168, 345, 144, false},
                   {255, 168, 255, 48, true}}},
        // Each sample sits at the time of the point before it (4 pixels per
        // ms); a stroke starts on the level of the value 1 between two markers.
        CurveCase{"Pressure", kPressureOverTime, kPressurePoints, 0, 960,
                  {{104, 167, 104, 167, false},
                   {104, 167, 144, 143, false},
                   {184, 167, 224, 167, false},
                   {185, 167, 185, 48, true},
                   {223, 167, 223, 48, true},
                   {224, 167, 264, 118, false}}},
        // A pad without pressure levels: strokes at 1000 (y scale 1/16), the lift on the baseline.
        CurveCase{"BinaryPressure", kPressureOverTime, Binary(kPressurePoints), 0, 1920,
                  {{104, 167, 104, 167, false},
                   {104, 167, 144, 105, false},
                   {144, 105, 184, 168, false},
                   {184, 167, 224, 167, false},
                   {185, 167, 185, 48, true},
                   {223, 167, 223, 48, true},
                   {224, 167, 264, 105, false}}},
        // y over time: range [0, largest y = 15], scale 8; the lift drops to the baseline.
        CurveCase{"YOverTime", kYOverTime, kPressurePoints, 0, 1024,
                  {{104, 160, 104, 160, false},
                   {104, 160, 144, 72, false},
                   {144, 72, 184, 168, false},
                   {184, 160, 224, 160, false},
                   {185, 160, 185, 48, true},
                   {223, 160, 223, 48, true},
                   {224, 160, 264, 48, false}}},
        // x over time draws nothing at a lift.
        CurveCase{"XOverTime", kXOverTime, kPressurePoints, 0, 1024,
                  {{104, 160, 104, 160, false},
                   {104, 160, 144, 72, false},
                   {184, 160, 224, 160, false},
                   {185, 160, 185, 48, true},
                   {223, 160, 223, 48, true},
                   {224, 160, 264, 48, false}}}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

TEST(Curves, SetTheirRangesAndDrawTheTickLabelsBeforeTheCurve) {
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  LoadPoints(plot, kPressurePoints);
  plot.SetYRange(0, 1024);
  struct Case {
    int kind;
    double xMax, yMax;
  };
  const Case cases[] = {
      {kPressureOverTime, 60, 1024},  // the y range the window gave
      {kVelocityOverPoints, 6, 1024},
      {kXOverTime, 60, 15},           // the largest x
      {kYOverTime, 60, 15},
  };
  for (const Case& c : cases) {
    plot.SetYRange(0, 1024);
    RecordingCanvas canvas;
    DrawCurve(plot, &canvas, c.kind);
    EXPECT_EQ(plot.xMin(), 0);
    EXPECT_EQ(plot.xMax(), c.xMax) << c.kind;
    EXPECT_EQ(plot.yMax(), c.yMax) << c.kind;
    ASSERT_EQ(canvas.texts.size(), 5u);  // three x labels, then the two y labels
    EXPECT_EQ(canvas.texts[2].text, TickLabel(c.xMax));
    EXPECT_EQ(canvas.texts[3].text, TickLabel(c.yMax));
  }
}

TEST(Curves, WithoutPointsDrawNothingAndWithOnePointOnlyTheirLabels) {
  for (int kind = kPressureOverTime; kind <= kYOverTime; ++kind) {
    FixedParent parent;
    CGraph plot = MakePlot(parent);
    RecordingCanvas canvas;
    DrawCurve(plot, &canvas, kind);
    EXPECT_TRUE(canvas.lines.empty() && canvas.texts.empty()) << kind;
    DrawCurve(plot, nullptr, kind);  // no surface: nothing, and no crash

    LoadPoints(plot, {{40, 50, 9, 1000}});
    DrawCurve(plot, &canvas, kind);
    EXPECT_TRUE(canvas.lines.empty()) << kind;
    EXPECT_EQ(canvas.texts.size(), 5u) << kind;
    // A single point lasts no time: the x range [0, 0] is widened.
    EXPECT_EQ(plot.xMax(), kind == kVelocityOverPoints || kind == kAccelerationOverPoints ? 1 : 0.1) << kind;
  }
}

TEST(Curves, ValuesBeyondTheRangeStayInsideThePlotObject) {
  // Entirely at negative x: the x curve's range is [0, 0] widened to [0, 0.1],
  // so every value lies far below the baseline.
  FixedParent parent;
  CGraph plot = MakePlot(parent, 20, 30);
  LoadPoints(plot, {{-500, 10, 5, 0}, {-400, 11, 5, 10}, {-300, 12, 5, 20}, {-200, 13, 5, 30}});
  for (int kind : {kXOverTime, kPressureOverTime}) {
    plot.SetYRange(0, 1);  // a pressure far above the top of this range
    RecordingCanvas canvas;
    DrawCurve(plot, &canvas, kind);
    if (kind == kXOverTime) {
      EXPECT_EQ(plot.yMin(), 0);
      EXPECT_DOUBLE_EQ(plot.yMax(), 0.1);
    }
    ASSERT_FALSE(canvas.lines.empty()) << kind;
    for (const auto& line : canvas.lines) {
      for (CanvasPoint p : {line.from, line.to}) {
        EXPECT_GE(p.x, 20);
        EXPECT_LE(p.x, 372);
        EXPECT_GE(p.y, 30) << kind;
        EXPECT_LE(p.y, 246) << kind;
      }
    }
  }
}

TEST(Curves, AWrappedIntervalStretchesTheTimeAxis) {
  // The second stamp runs back by 1 ms: an interval of 4294967295 ms.
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  LoadPoints(plot, {{10, 10, 5, 100}, {13, 14, 5, 99}, {16, 18, 5, 109}});
  plot.SetYRange(0, 1);
  RecordingCanvas canvas;
  DrawCurve(plot, &canvas, kVelocityOverTime);
  EXPECT_EQ(plot.xMax(), 4294967295.0 + 10);
  EXPECT_DOUBLE_EQ(MaxVelocity(plot), 0.5);  // 5 / 4294967295 first, then 5 units in 10 ms
  // The first sample lands at the far end of the 4294967295 ms, nearly at the right edge.
  ASSERT_FALSE(canvas.lines.empty());
  EXPECT_EQ(canvas.lines[0].to.x, 344);
}

TEST(Curves, AccelerationBaselineIsTheLowerOfTheRangeAndTheData) {
  // The window's range starts at 0, above the data's -1/60: the data's minimum is the baseline.
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  LoadPoints(plot, kAccelerationPoints);
  plot.SetYRange(0, 0.12);
  RecordingCanvas canvas;
  DrawCurve(plot, &canvas, kAccelerationOverTime);
  // a = 0.0125 lands (0.0125 + 1/60) x 1000 above the bottom row.
  EXPECT_EQ(static_cast<int>(canvas.lines[0].to.y), 138);
}

}  // namespace
}  // namespace kv

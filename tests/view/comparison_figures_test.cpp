// The figures of the comparison layout, on signatures small enough to work
// out by hand.
#include <gtest/gtest.h>

#include "view/comparison_figures.h"
#include "view/stroke_records.h"

namespace kv {
namespace {

using test::StrokeRecord;

TEST(ComparisonFigures, DurationStrokesPenDownTimeVelocityAndPressure) {
  // Stroke 1: 30 units right in 10 ms, then 40 down in 10 ms; stroke 2 after a lift: 30 down in 10 ms.
  const Bytes record = StrokeRecord({{{100, 100, 0, 0}, {130, 100, 500, 10}, {130, 140, 700, 20}},
                                     {{200, 100, 0, 50}, {200, 130, 300, 60}}});
  const SignatureFigures f = ComputeFigures(record);
  EXPECT_TRUE(f.decoded);
  EXPECT_EQ(f.durationMs, 60u);
  EXPECT_EQ(f.strokes, 2);
  EXPECT_EQ(f.penDownMs, 30u);
  EXPECT_NEAR(f.meanVelocity, 100.0 / 30.0, 1e-9);
  EXPECT_NEAR(f.maxVelocity, 4.0, 1e-9);  // the 40 units in 10 ms, as the velocity graph has it
  ASSERT_TRUE(f.meanPressure);
  EXPECT_NEAR(*f.meanPressure, 500.0, 1e-9);

  const SignatureFigures binary = ComputeFigures(StrokeRecord({{{10, 10, 0, 0}, {20, 10, 1, 5}, {30, 10, 1, 10}}}));
  EXPECT_FALSE(binary.meanPressure);

  const std::vector<FigureRow> rows =
      ComparisonRows(f, binary, ComparisonFigureTexts(Language::English));
  const std::vector<FigureRow> expected = {
      {"Duration:", "0.060 s", "0.010 s"},
      {"Strokes:", "2", "1"},
      {"Pen-down time:", "0.030 s", "0.010 s"},
      {"Mean velocity:", "3.33 units/ms", "2.00 units/ms"},
      {"Largest velocity:", "4.00 units/ms", "2.00 units/ms"},
      {"Mean pressure:", "500", "pen down or up only"},
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].label, expected[i].label);
    EXPECT_EQ(rows[i].document, expected[i].document);
    EXPECT_EQ(rows[i].reference, expected[i].reference);
  }
}

TEST(ComparisonFigures, ASignatureThatDoesNotDecodeShowsDashes) {
  const SignatureFigures none = ComputeFigures(Bytes{1, 2, 3});
  EXPECT_FALSE(none.decoded);
  const SignatureFigures some = ComputeFigures(StrokeRecord({{{10, 10, 0, 0}, {20, 10, 9, 5}}}));
  for (const FigureRow& row : ComparisonRows(some, none, ComparisonFigureTexts(Language::German))) {
    EXPECT_NE(row.document, "\u2013") << row.label;
    EXPECT_EQ(row.reference, "\u2013") << row.label;
  }
  EXPECT_EQ(ComparisonRows(some, none, ComparisonFigureTexts(Language::German))[2].label, "Schreibzeit:");
}

}  // namespace
}  // namespace kv

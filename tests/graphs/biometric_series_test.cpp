/*
 * Checks the series drawn from pen points, each given as x, y, pressure and time stamp in ms. Each
 * sample carries its index, the elapsed ms from the first point, a value and a kind. The kind is
 * Value for a newly computed value, Held for a repeated one and PenLift where pressure is 0.
 * VelocitySeries and AccelerationSeries compute a new value only once enough time has passed since
 * their reference point. PointValueSeries places raw point values in time, and the range helpers
 * read the extremes from CRawData.
 */
#include "graphs/biometric_series.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv {
namespace {

struct Expected {
  double elapsed;
  double value;
  SampleKind kind;
};

// Besides the expected values, checks that each sample's index equals its position.
void ExpectSeries(const std::vector<SeriesSample>& actual, const std::vector<Expected>& expected,
                  const char* name) {
  ASSERT_EQ(actual.size(), expected.size()) << name;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].index, i) << name;
    EXPECT_DOUBLE_EQ(actual[i].elapsed, expected[i].elapsed) << name << " sample " << i;
    EXPECT_DOUBLE_EQ(actual[i].value, expected[i].value) << name << " sample " << i;
    EXPECT_EQ(actual[i].kind, expected[i].kind) << name << " sample " << i;
  }
}

constexpr SampleKind V = SampleKind::Value, H = SampleKind::Held, L = SampleKind::PenLift;

TEST(VelocitySeries, HoldsAtOneMillisecondAndComputesAtTwo) {
  struct Case {
    const char* name;
    std::vector<BiometricPoint> points;
    std::vector<Expected> samples;
  };
  const Case cases[] = {
      {"held at 1 ms, new at 2 ms",
       {{0, 0, 1, 0}, {3, 4, 1, 10}, {6, 8, 1, 11}, {9, 12, 1, 12}},
       {{0, 0, L}, {10, 0.5, V}, {10, 0.5, H}, {12, (5.0 + 10) / 2, V}}},
      // While the reference stays, each point adds its straight distance from
      // it: 5 + 10 + 15 over 3 ms, not the 15 of the path.
      {"distances from the reference add up",
       {{0, 0, 1, 0}, {3, 4, 1, 10}, {6, 8, 1, 11}, {9, 12, 1, 11}, {12, 16, 1, 13}},
       {{0, 0, L}, {10, 0.5, V}, {10, 0.5, H}, {10, 0.5, H}, {13, (5.0 + 10 + 15) / 3, V}}},
      {"a lift resets the value",
       {{0, 0, 1, 0}, {3, 4, 1, 10}, {3, 4, 0, 20}, {6, 8, 1, 21}},
       {{0, 0, L}, {10, 0.5, V}, {20, 0, L}, {20, 0, H}}},
      {"a stamp running back by 1 is 4294967295 ms later",
       {{0, 0, 1, 100}, {3, 4, 1, 99}},
       {{0, 0, L}, {4294967295.0, 5 / 4294967295.0, V}}},
      {"negative coordinates", {{-3, -4, 1, 0}, {-6, -8, 1, 5}}, {{0, 0, L}, {5, 1, V}}},
      {"far apart on a large pad", {{-2000000000, 0, 1, 0}, {2000000000, 0, 1, 4000}}, {{0, 0, L}, {4000, 1e6, V}}},
  };
  for (const Case& c : cases) ExpectSeries(VelocitySeries(c.points), c.samples, c.name);
}

// A new acceleration comes only after more than 10 ms since its reference, as the 21 ms point
// shows by being held. The value is divided by the total elapsed time: 5/11 over 11 ms, then the
// change over 32.
TEST(AccelerationSeries, HoldsAtTenMillisecondsAndKeepsItsValueOverALift) {
  struct Case {
    const char* name;
    std::vector<BiometricPoint> points;
    std::vector<Expected> samples;
  };
  const Case cases[] = {
      // v = 5/11 after 11 ms; held 10 ms later; v = 10/21 over 21 ms: a = (10/21 - 5/11) / 32.
      {"new values above 10 ms",
       {{0, 0, 1, 0}, {3, 4, 1, 11}, {3, 4, 1, 21}, {9, 12, 1, 32}},
       {{0, 0, L}, {11, 5.0 / 11 / 11, V}, {11, 5.0 / 11 / 11, H}, {32, (10.0 / 21 - 5.0 / 11) / 32, V}}},
      {"a lift keeps the last acceleration",
       {{0, 0, 1, 0}, {3, 4, 1, 11}, {3, 4, 0, 30}, {9, 12, 1, 35}},
       {{0, 0, L}, {11, 5.0 / 121, V}, {30, 0, L}, {30, 5.0 / 121, H}}},
      {"all intervals at 10 ms or less",
       {{0, 0, 1, 0}, {3, 4, 1, 4}, {6, 8, 1, 8}, {9, 12, 1, 10}},
       {{0, 0, L}, {0, 0, H}, {0, 0, H}, {0, 0, H}}},
  };
  for (const Case& c : cases) ExpectSeries(AccelerationSeries(c.points), c.samples, c.name);
}

TEST(PointValueSeries, PlacesEachValueAtTheTimeOfThePointBefore) {
  std::vector<BiometricPoint> points = {{10, 20, 7, 1000}, {11, 21, 300, 1010}, {12, 22, 0, 1030}, {13, 23, 9, 1031}};
  // Sample i takes point i's value at the time of point i-1: stamps 1000, 1010, 1030, 1031 give
  // elapsed 0, 0, 10, 30. Pressure 0 marks a lift, and the first point counts as pressure 0 in
  // every series.
  ExpectSeries(PointValueSeries(points, PointValue::Pressure),
               {{0, 0, L}, {0, 300, V}, {10, 0, L}, {30, 9, V}}, "pressure, the first read as 0");
  ExpectSeries(PointValueSeries(points, PointValue::X), {{0, 10, L}, {0, 11, V}, {10, 12, L}, {30, 13, V}}, "x");
  ExpectSeries(PointValueSeries(points, PointValue::Y), {{0, 20, L}, {0, 21, V}, {10, 22, L}, {30, 23, V}}, "y");
  // From the first stamp to the last: 1031 - 1000.
  EXPECT_EQ(TotalDuration(points), 31);
}

TEST(RangeHelpers, StartFromZeroAndSeeOnlyComputedValues) {
  auto load = [](std::vector<BiometricPoint> points) {
    CRawData data;
    // SetPoints is not called with an empty list.
    if (!points.empty()) data.SetPoints(points);
    return data;
  };
  CRawData empty = load({});
  EXPECT_EQ(MaxVelocity(empty), 0);
  EXPECT_EQ(AccelerationRange(empty).min, 0);
  EXPECT_EQ(AccelerationRange(empty).max, 0);

  // Velocity is 50 over 20 ms = 2.5, then 5 over 20 ms = 0.25. The accelerations are 2.5/20 at 20
  // ms and (0.25 - 2.5)/40 at 40 ms.
  CRawData slowingDown = load({{1, 1, 1, 0}, {31, 41, 1, 20}, {34, 45, 1, 40}});  // 2.5 then 0.25 per ms
  EXPECT_DOUBLE_EQ(MaxVelocity(slowingDown), 2.5);
  ValueRange range = AccelerationRange(slowingDown);
  EXPECT_DOUBLE_EQ(range.max, 2.5 / 20);
  EXPECT_DOUBLE_EQ(range.min, (0.25 - 2.5) / 40);

  // Every interval is 5 ms, so all samples are held, and the range stays at 0 rather than showing
  // a held value.
  CRawData quick = load({{1, 1, 1, 0}, {4, 5, 1, 5}, {7, 9, 1, 10}});
  EXPECT_EQ(AccelerationRange(quick).min, 0);
  EXPECT_EQ(AccelerationRange(quick).max, 0);
}

}  // namespace
}  // namespace kv

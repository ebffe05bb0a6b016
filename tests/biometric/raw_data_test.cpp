#include "biometric/raw_data.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(CRawData, DefaultsStandUntilARecordIsDecoded) {
  CRawData data;
  EXPECT_EQ(data.sampleInterval, 4);
  EXPECT_EQ(data.hwType, 6);
  EXPECT_EQ(data.valueA, 1000.0);
  EXPECT_EQ(data.valueB, 1000.0);
  EXPECT_EQ(data.valueC, 2150.0);
  EXPECT_EQ(data.valueD, 1700.0);
  EXPECT_FALSE(data.GetPoint(0, nullptr, nullptr, nullptr, nullptr));
}

TEST(CRawData, CountsSkipOriginPointsAndGetPointReachesOnlyTheCount) {
  CRawData data;
  const std::vector<BiometricPoint> points = {
      {5, 5, 7, 100}, {6, 6, 0, 110}, {7, 7, 3, 120}, {0, 0, 3, 130}, {8, 8, 4, 140}};
  ASSERT_EQ(data.SetPoints(points), kOk);
  EXPECT_EQ(data.penUpCount, 1);
  EXPECT_EQ(data.penDownCount, 3);
  EXPECT_EQ(data.duration, 30u);  // over the four reachable points

  std::int32_t x = -1, y = -1, p = -1;
  std::uint32_t t = 0;
  ASSERT_TRUE(data.GetPoint(0, &x, &y, &p, &t));
  EXPECT_EQ(p, 0);  // the first point reads as a pen lift whatever is stored
  EXPECT_EQ(t, 100u);
  ASSERT_TRUE(data.GetPoint(2, nullptr, nullptr, &p, nullptr));
  EXPECT_EQ(p, 3);
  ASSERT_TRUE(data.GetPoint(3, &x, &y, nullptr, nullptr));  // the origin point itself
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(data.GetPoint(4, &x, &y, &p, &t));

  // A first point with pressure 0 still counts as pen down.
  ASSERT_EQ(data.SetPoints(std::vector<BiometricPoint>{{1, 1, 0, 0}}), kOk);
  EXPECT_EQ(data.penUpCount, 0);
  EXPECT_EQ(data.penDownCount, 1);
}

TEST(CRawData, StrokeMinimaAreUnsignedPerStroke) {
  CRawData data;
  ASSERT_EQ(data.SetPoints(std::vector<BiometricPoint>{
                {10, 50, 1, 0}, {5, 60, 1, 4}, {-1, 70, 0, 8}, {20, 40, 1, 12}}),
            kOk);
  ASSERT_EQ(data.strokeMinima.size(), CRawData::kMaxStrokes);
  EXPECT_EQ(data.strokeMinima[0].x, 5u);
  EXPECT_EQ(data.strokeMinima[0].y, 50u);
  EXPECT_EQ(data.strokeMinima[1].x, 20u);  // -1 compares as 0xffffffff
  EXPECT_EQ(data.strokeMinima[1].y, 40u);
  EXPECT_EQ(data.strokeMinima[2].x, 0xffffffffu);
}

TEST(CRawData, EightHundredAndFirstStrokeEndsTheWalk) {
  // 801 strokes of two points, 3 time units apart throughout.
  std::vector<BiometricPoint> points;
  for (int s = 0; s < 801; ++s) {
    const std::uint32_t t = static_cast<std::uint32_t>(points.size()) * 3;
    points.push_back({1000 + s, 2000 + s, s == 0 ? 5 : 0, t});
    points.push_back({900 + s, 2100 + s, 5, t + 3});
  }
  CRawData data;
  ASSERT_EQ(data.SetPoints(points), kOk);
  EXPECT_EQ(data.penUpCount + data.penDownCount, 1602);
  ASSERT_EQ(data.strokeMinima.size(), 800u);
  EXPECT_EQ(data.strokeMinima[799].x, 900u + 799);
  EXPECT_EQ(data.strokeMinima[799].y, 2000u + 799);
  // The step to the first point of stroke 801 counts, nothing after it.
  EXPECT_EQ(data.duration, 1600u * 3);
}

TEST(CRawData, VelocityRange) {
  struct Case {
    const char* name;
    std::vector<BiometricPoint> points;
    bool empty;
    std::int64_t right, bottom;
  } cases[] = {
      {"30 units in 20 time units", {{10, 10, 1, 0}, {40, 10, 1, 20}}, false, 20, 15},
      // The distance is measured from the window start, not along the path.
      {"window over three points", {{1, 1, 1, 0}, {4, 5, 1, 5}, {7, 9, 1, 12}}, false, 12, 12},
      {"exactly ten time units is no sample", {{10, 10, 1, 0}, {40, 10, 1, 10}}, true, 0, 0},
      {"a pen lift restarts the window",
       {{1, 1, 1, 0}, {101, 1, 0, 5}, {131, 1, 1, 25}},
       false,
       25,
       15},
      {"a single point", {{10, 10, 1, 0}}, true, 0, 0},
      {"no movement", {{10, 10, 1, 0}, {10, 10, 1, 50}}, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRawData data;
    ASSERT_EQ(data.SetPoints(c.points), kOk);
    const RangeRect& r = data.ranges[CRawData::kVelocityRange];
    EXPECT_EQ(r.IsEmpty(), c.empty);
    if (!c.empty) {
      EXPECT_EQ(r.left, 0);
      EXPECT_EQ(r.top, 0);
      EXPECT_EQ(r.right, c.right);
      EXPECT_EQ(r.bottom, c.bottom);
    }
  }
}

TEST(CRawData, ClearAndReload) {
  CRawData data;
  EXPECT_EQ(data.SetPoints({}), kFail);
  EXPECT_FALSE(data.Clear());

  ASSERT_EQ(data.SetPoints(std::vector<BiometricPoint>{{10, 10, 1, 0}, {40, 10, 1, 20}}), kOk);
  data.markers = {1, 2, 3};
  data.markerTail = 9;
  EXPECT_TRUE(data.Clear());
  EXPECT_TRUE(data.points.empty());
  EXPECT_TRUE(data.strokeMinima.empty());
  EXPECT_EQ(data.penUpCount + data.penDownCount, 0);
  EXPECT_EQ(data.duration, 0u);
  EXPECT_EQ(data.pathAccumulator, 0.0);
  EXPECT_EQ(data.markers[0], 0xffffffffu);
  EXPECT_EQ(data.markers[2], 0xffffffffu);
  EXPECT_EQ(data.markerTail, 0u);
  EXPECT_FALSE(data.Clear());

  // A reload replaces everything the earlier load derived.
  ASSERT_EQ(data.SetPoints(std::vector<BiometricPoint>{{10, 10, 1, 0}, {40, 10, 1, 20}}), kOk);
  ASSERT_EQ(data.SetPoints(std::vector<BiometricPoint>{{5, 5, 1, 0}}), kOk);
  EXPECT_EQ(data.penDownCount, 1);
  EXPECT_EQ(data.duration, 0u);
  EXPECT_TRUE(data.ranges[CRawData::kVelocityRange].IsEmpty());
}

}  // namespace
}  // namespace kv

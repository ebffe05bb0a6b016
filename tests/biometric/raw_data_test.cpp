#include "biometric/raw_data.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(CRawData, DefaultsStandUntilARecordIsDecoded) {
  CRawData data;
  EXPECT_EQ(data.sampleInterval, 4);
  EXPECT_EQ(data.hwType, 6);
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
  // The step to the first point of stroke 801 counts, nothing after it.
  EXPECT_EQ(data.duration, 1600u * 3);
}

TEST(CRawData, ClearAndReload) {
  CRawData data;
  EXPECT_EQ(data.SetPoints({}), kFail);
  EXPECT_FALSE(data.Clear());

  ASSERT_EQ(data.SetPoints(std::vector<BiometricPoint>{{10, 10, 1, 0}, {40, 10, 1, 20}}), kOk);
  EXPECT_TRUE(data.Clear());
  EXPECT_TRUE(data.points.empty());
  EXPECT_EQ(data.penUpCount + data.penDownCount, 0);
  EXPECT_EQ(data.duration, 0u);
  EXPECT_FALSE(data.Clear());

  // A reload replaces everything the earlier load derived.
  ASSERT_EQ(data.SetPoints(std::vector<BiometricPoint>{{10, 10, 1, 0}, {40, 10, 1, 20}}), kOk);
  ASSERT_EQ(data.SetPoints(std::vector<BiometricPoint>{{5, 5, 1, 0}}), kOk);
  EXPECT_EQ(data.penDownCount, 1);
  EXPECT_EQ(data.duration, 0u);
}

}  // namespace
}  // namespace kv

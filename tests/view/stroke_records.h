#pragma once
// Format-10 records made of strokes, as a pad writes them: every point of
// every stroke in time order, and a break at the first point of each stroke
// after the first.
#include <vector>

#include "biometric/record_fixture.h"

namespace kv::test {

using testing::RawPoint;

struct PadSetup {
  std::int16_t hwType = 58;
  std::int16_t width = 2000;   // header value C
  std::int16_t height = 1000;  // header value D
};

inline Bytes StrokeRecord(const std::vector<std::vector<RawPoint>>& strokes, PadSetup pad = {}) {
  std::vector<RawPoint> points;
  std::vector<std::uint32_t> breaks;
  for (const auto& stroke : strokes) {
    if (!points.empty()) breaks.push_back(static_cast<std::uint32_t>(points.size()));
    points.insert(points.end(), stroke.begin(), stroke.end());
  }
  testing::RecordLayout layout;
  layout.hwType = pad.hwType;
  layout.values[2] = pad.width;
  layout.values[3] = pad.height;
  layout.breakCount = static_cast<std::int16_t>(breaks.size());
  layout.pointCount = static_cast<std::int16_t>(points.size() - breaks.size());
  return testing::MakeRecord(layout, testing::PointStream(10, points, breaks));
}

}  // namespace kv::test

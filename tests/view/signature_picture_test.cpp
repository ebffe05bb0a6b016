// The signature as it is drawn: strokes split at pen lifts, the fit into a
// box with the pad's proportions, and the pressure-to-width rule, pinned on a
// recording canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "support/recording_canvas.h"
#include "support/test_files.h"
#include "view/draw_signature.h"
#include "view/picture_layout.h"
#include "view/signature_image.h"
#include "view/stroke_records.h"

namespace kv {
namespace {

using test::RecordingCanvas;
using test::StrokeRecord;
using testing::RawPoint;

// Fails the test, without stopping it, when DecodePicture does not give kOk; the picture is
// returned as it stands either way.
SignaturePicture Decoded(const Bytes& record) {
  SignaturePicture picture;
  EXPECT_EQ(DecodePicture(record, picture), kOk);
  return picture;
}

// Point count of each polyline in drawing order.
std::vector<std::size_t> PolylineSizes(const RecordingCanvas& canvas) {
  std::vector<std::size_t> sizes;
  for (const auto& line : canvas.polylines) sizes.push_back(line.points.size());
  return sizes;
}

TEST(SignaturePicture, StrokesSplitAtPenLifts) {
  struct Case {
    const char* what;
    std::vector<std::vector<RawPoint>> strokes;
    std::vector<std::pair<std::size_t, std::size_t>> expected;
  };
  // Each pair is the first and last point index of a drawn stroke. In the hovering case the second
  // run starts at index 3, the last pen-up point, and ends at 5.
  const Case cases[] = {
      {"breaks open strokes",
       {{{10, 10, 5, 0}, {20, 10, 5, 4}, {30, 10, 5, 8}}, {{40, 50, 5, 100}, {50, 50, 5, 104}}},
       {{0, 2}, {3, 4}}},
      {"hovering points draw nothing",
       {{{10, 10, 5, 0}, {20, 10, 5, 4}, {25, 10, 0, 8}, {30, 10, 0, 12}, {35, 10, 7, 16}, {40, 10, 7, 20}}},
       {{0, 1}, {3, 5}}},
      {"only pen-up points", {{{10, 10, 0, 0}, {20, 10, 0, 4}, {30, 10, 0, 8}}}, {}},
      {"one point", {{{10, 10, 5, 0}}}, {}},
      // A point at (0, 0) is no position and shortens the usable points, as
      // for the graphs; a break it carries still splits.
      {"a point at the origin", {{{10, 10, 5, 0}, {20, 10, 5, 4}, {0, 0, 5, 8}, {30, 10, 5, 12}}}, {{0, 1}}},
      {"a break at the origin",
       {{{10, 10, 5, 0}, {20, 10, 5, 4}}, {{0, 0, 5, 8}, {30, 10, 5, 12}, {40, 10, 5, 16}, {50, 10, 5, 20}}},
       {{0, 1}, {2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SignaturePicture picture = Decoded(StrokeRecord(c.strokes));
    std::vector<std::pair<std::size_t, std::size_t>> strokes;
    // Strokes are compared as index pairs.
    for (const PictureStroke& s : picture.strokes) strokes.emplace_back(s.first, s.last);
    EXPECT_EQ(strokes, c.expected);

    RecordingCanvas canvas;
    DrawStrokes(canvas, picture, {0, 0, 400, 200});
    std::vector<std::size_t> expectedSizes;
    // A stroke from first to last draws one polyline of last - first + 1 points, so {3, 5} gives
    // 3.
    for (const auto& [first, last] : c.expected) expectedSizes.push_back(last - first + 1);
    EXPECT_EQ(PolylineSizes(canvas), expectedSizes);
  }
}

// A binary pad, so each stroke is one polyline at one width.
SignaturePicture Picture(std::vector<BiometricPoint> points, double padWidth = 2000, double padHeight = 1000) {
  SignaturePicture picture;
  picture.points = std::move(points);
  // The one stroke runs over all points, so callers pass at least one point.
  picture.strokes = {{0, picture.points.size() - 1}};
  picture.padWidth = padWidth;
  picture.padHeight = padHeight;
  return picture;
}

CanvasRect Bounds(const std::vector<CanvasPoint>& points) {
  // Starts inverted at plus and minus 1e300, so the first point sets all four edges.
  CanvasRect r{1e300, 1e300, -1e300, -1e300};
  for (CanvasPoint q : points) {
    r.left = std::min(r.left, q.x);
    r.right = std::max(r.right, q.x);
    r.top = std::min(r.top, q.y);
    r.bottom = std::max(r.bottom, q.y);
  }
  return r;
}

TEST(SignaturePicture, KeepsThePadsProportionsAndCentresTheSignature) {
  // 1000 by 500 pad units on a pad of 2000 by 1000.
  const SignaturePicture picture = Picture({{100, 100, 0, 0}, {1100, 100, 1, 4}, {1100, 600, 1, 8}});
  struct Case {
    const char* what;
    CanvasRect box;
    double scale;  // the pad fits the shorter way
  };
  // The expected scale is the box's limiting side, less a margin on each side, over the pad's
  // matching side. The wide 800 by 100 box is limited by height: (100 - 6) / 1000 = 0.094. The
  // tall box is limited by width over the pad's 2000. The margin is 3 in the small boxes and 7 in
  // the 1200 by 600 one.
  const Case cases[] = {
      {"wide", {0, 0, 800, 100}, (100 - 2 * 3.0) / 1000},
      {"tall", {10, 20, 110, 820}, (100 - 2 * 3.0) / 2000},
      {"the pad's own shape", {0, 0, 1200, 600}, (600 - 2 * 7.0) / 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingCanvas canvas;
    DrawStrokes(canvas, picture, c.box);
    ASSERT_EQ(canvas.polylines.size(), 1u);
    CanvasRect drawn = Bounds(canvas.polylines[0].points);
    // The drawn size is the signature's 1000 by 500 pad units times the scale, so the proportions
    // hold.
    EXPECT_NEAR(drawn.Width(), 1000 * c.scale, 1e-9);
    EXPECT_NEAR(drawn.Height(), 500 * c.scale, 1e-9);
    // The drawing is centred on the box on both axes.
    EXPECT_NEAR((drawn.left + drawn.right) / 2, (c.box.left + c.box.right) / 2, 1e-9);
    EXPECT_NEAR((drawn.top + drawn.bottom) / 2, (c.box.top + c.box.bottom) / 2, 1e-9);
  }
}

TEST(SignaturePicture, DrawsOddGeometryInsideTheBox) {
  struct Case {
    const char* what;
    SignaturePicture picture;
  };
  // Coordinates near the int32 limits, a single spot, and pad sizes that are zero, negative or
  // 1e308 must still give finite points inside the box.
  const Case cases[] = {
      {"far outside the pad", Picture({{-2000000000, 5, 0, 0}, {2000000000, 1500000000, 1, 4}, {7, -9, 1, 8}})},
      {"all at one spot", Picture({{500, 500, 0, 0}, {500, 500, 1, 4}, {500, 500, 1, 8}})},
      {"one spot on a pad without size", Picture({{500, 500, 0, 0}, {500, 500, 1, 4}}, 0, -3)},
      {"a line on a pad without size", Picture({{500, 500, 0, 0}, {900, 500, 1, 4}}, 0, 0)},
      {"a pad of impossible size", Picture({{500, 500, 0, 0}, {900, 500, 1, 4}}, 1e308, -1e308)},
  };
  const CanvasRect box{0, 0, 300, 200};
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The image file stays well-formed for an XML parser of its own.
    test::WriteFile(dir / "odd.svg", SignatureSvg(c.picture, "No points to draw"));
    // Run returns xmllint's exit status, which is 0 when the SVG parses.
    EXPECT_EQ(test::Run("xmllint --noout " + dir / "odd.svg"), 0);

    RecordingCanvas canvas;
    DrawStrokes(canvas, c.picture, box);
    ASSERT_EQ(canvas.polylines.size(), 1u);
    for (CanvasPoint q : canvas.polylines[0].points) {
      EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
      EXPECT_GE(q.x, box.left);
      EXPECT_LE(q.x, box.right);
      EXPECT_GE(q.y, box.top);
      EXPECT_LE(q.y, box.bottom);
    }
  }
}

TEST(SignaturePicture, PenWidthFollowsThePressure) {
  struct Case {
    int pressure, levels;
    double width;
  };
  // These cases match width = nominal × (0.25 + 1.5 × pressure / levels), kept between 0.25 and
  // 1.75 times the nominal. So 512 of 1024 at 4 gives 4, full pressure gives 7, zero or negative
  // pressure gives 1, and an over-full 4096 stays at 7. One level means a binary pad, which always
  // gets the nominal width.
  const Case cases[] = {
      {512, 1024, 4.0},  {1024, 1024, 7.0}, {0, 1024, 1.0},    {4096, 1024, 7.0},
      {128, 256, 4.0},   {-5, 256, 1.0},    {1, 1, 4.0},       {700, 1, 4.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(PenWidth(c.pressure, c.levels, 4.0), c.width) << c.pressure << " of " << c.levels;
}

TEST(SignaturePicture, PressurePadsDrawRunsOfOneWidthAndBinaryPadsOneLine) {
  const CanvasRect box{0, 0, 480, 240};  // nominal pen width 2
  struct Case {
    const char* what;
    std::int16_t hwType;
    std::vector<std::int32_t> pressures;  // of the points after the first
    std::vector<double> widths;           // of the polylines drawn
    std::vector<std::size_t> sizes;
  };
  // A run closes when the width changes. With 1024 levels, the segments to 512 and 512 draw at 2.0
  // over points 0 to 2. Those to 1024 and 1024 draw at 3.5 over points 2 to 4, sharing the joint.
  // The one to 256 draws at 1.25 over points 4 and 5. All pressures at 1 give one line of all five
  // points.
  const Case cases[] = {
      {"1024 levels", 58, {512, 512, 1024, 1024, 256}, {2.0, 3.5, 1.25}, {3, 3, 2}},
      {"256 levels on pad 21", 21, {128, 256, 2}, {2.0, 3.5, 0.5}, {2, 2, 2}},
      {"binary pad", 58, {1, 1, 1, 1}, {2.0}, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first point, at pressure 1, is the start; each later point lies 100 units further right,
    // 4 ms on, with its case's pressure.
    std::vector<RawPoint> stroke{{100, 100, 1, 0}};
    for (std::size_t i = 0; i < c.pressures.size(); ++i)
      stroke.push_back({static_cast<std::int32_t>(200 + 100 * i), 300, c.pressures[i], static_cast<std::uint32_t>(4 * i + 4)});
    RecordingCanvas canvas;
    // The case's hwType goes into the record's header, so the pad type comes from the record as it
    // would for a real signature.
    DrawStrokes(canvas, Decoded(StrokeRecord({stroke}, {c.hwType})), box);
    std::vector<double> widths;
    for (const auto& line : canvas.polylines) {
      widths.push_back(line.pen.width);
      EXPECT_TRUE(line.pen.roundCaps);
      EXPECT_TRUE(line.pen.antialiased);
      EXPECT_EQ(line.pen.colour, kInkColour);
    }
    // Widths are compared exactly, one per polyline in drawing order.
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(PolylineSizes(canvas), c.sizes);
    // Runs join where they meet, so the line is unbroken.
    for (std::size_t i = 1; i < canvas.polylines.size(); ++i)
      EXPECT_EQ(canvas.polylines[i].points.front(), canvas.polylines[i - 1].points.back());
  }
}

}  // namespace
}  // namespace kv

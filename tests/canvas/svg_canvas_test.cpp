/*
 * Draws on SvgCanvas and checks both the SVG text it generates and what an outside renderer makes
 * of it. Each drawing is saved, validated with xmllint and rasterised with rsvg-convert into a
 * PNG, whose ink is then counted region by region. The tests cover where lines, thick strokes and
 * outlines put ink, the escaping, eliding and alignment of text, the approximate font metrics,
 * non-finite coordinates, and Save refusing paths it cannot or must not write.
 */
#include "canvas/svg_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "support/raster_image.h"
#include "support/test_files.h"

namespace kv {
namespace {

using test::Quote;
using test::RasterImage;
using test::Run;
using test::TempDir;

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kRed{255, 0, 0};

// Writes the canvas, checks it with xmllint and rasterises it with rsvg-convert.
std::optional<RasterImage> Rasterise(const SvgCanvas& canvas, const TempDir& dir) {
  std::string svg = dir / "drawing.svg", png = dir / "drawing.png";
  EXPECT_TRUE(canvas.Save(svg));
  std::string errors;
  // The 2>&1 sends each tool's diagnostics into errors, which are printed when the check fails.
  EXPECT_EQ(Run("xmllint --noout " + Quote(svg) + " 2>&1", &errors), 0) << errors;
  EXPECT_EQ(Run("rsvg-convert -o " + Quote(png) + " " + Quote(svg) + " 2>&1", &errors), 0) << errors;
  // Empty if the PNG cannot be read, so callers ASSERT on the result before using it.
  return test::ReadPng(png);
}

TEST(SvgCanvas, RasterisesWithInkWhereLinesWereDrawnAndNoneElsewhere) {
  SvgCanvas canvas(200, 120);
  canvas.FillRect({0, 0, 200, 120}, kWhite);
  canvas.DrawLine({20, 30}, {180, 30}, Pen{kBlack});
  Pen thick{kRed, 5, true, true};
  canvas.DrawLine({100, 60}, {100, 100}, thick);
  const CanvasPoint zigzag[] = {{20, 60}, {40, 100}, {60, 60}};
  canvas.DrawPolyline(zigzag, Pen{kBlack, 2, true, true});
  canvas.DrawRect({140, 60, 180, 100}, Pen{kBlack});

  TempDir dir;
  auto image = Rasterise(canvas, dir);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 200);
  ASSERT_EQ(image->height, 120);
  // An aliased one-pixel line covers exactly its pixel row.
  EXPECT_EQ(image->InkIn(20, 30, 180, 31), 160);
  // The rows just above and below stay blank, so the line is neither anti-aliased nor shifted by
  // half a pixel.
  EXPECT_EQ(image->InkIn(20, 29, 180, 30), 0);
  EXPECT_EQ(image->InkIn(20, 31, 180, 32), 0);
  EXPECT_GT(image->InkIn(98, 60, 103, 100), 100);  // the thick red stroke
  const std::uint8_t* red = image->At(100, 80);
  // A high red and a low green channel show that the stroke keeps its colour.
  EXPECT_GT(red[0], 200);
  EXPECT_LT(red[1], 60);
  EXPECT_GT(image->InkIn(38, 95, 43, 101), 0);      // the zigzag's bottom corner
  EXPECT_GT(image->InkIn(140, 60, 141, 100), 30);   // the outline's left side
  // The rectangle is only outlined: its inside, a few pixels in from each side, stays blank.
  EXPECT_EQ(image->InkIn(145, 65, 176, 96), 0);     // inside the outline
  // Bands above, below and to the right of everything drawn must stay blank.
  EXPECT_EQ(image->InkIn(0, 0, 200, 25), 0);
  EXPECT_EQ(image->InkIn(0, 106, 200, 120), 0);
  EXPECT_EQ(image->InkIn(190, 0, 200, 120), 0);
}

TEST(SvgCanvas, TextIsEscapedAlignedAndStaysInsideItsBox) {
  SvgCanvas canvas(300, 100);
  canvas.FillRect({0, 0, 300, 100}, kWhite);
  canvas.SetFont({"Comic Sans MS", 8});
  TextFormat clipped;
  clipped.ellipsis = true;
  // Markup characters, a broken byte and a control character.
  canvas.DrawText({10, 10, 110, 30}, "<Tom & \"Jerry\"> \xff\x01 and a very long rest", kBlack, clipped);
  TextFormat right;
  right.horizontal = HorizontalAlign::Right;
  canvas.DrawText({150, 60, 290, 80}, "617.3", kBlack, right);

  std::string document = canvas.Document();
  EXPECT_NE(document.find("&lt;Tom &amp; &quot;Jerry&quot;&gt;"), std::string::npos) << document;
  // With ellipsis set, the long text is cut and ends in U+2026 right before the closing tag.
  EXPECT_NE(document.find("\u2026</text>"), std::string::npos);
  EXPECT_EQ(document.find('\x01'), std::string::npos);

  TempDir dir;
  auto image = Rasterise(canvas, dir);
  ASSERT_TRUE(image);
  int inBox = image->InkIn(10, 10, 110, 30);
  EXPECT_GT(inBox, 20);
  // Every inked pixel in the image lies inside one of the two text boxes.
  EXPECT_EQ(image->InkIn(0, 0, 300, 100) - inBox - image->InkIn(150, 60, 290, 80), 0);
  // Right-aligned: the text ends at the box's right edge, whatever width the
  // renderer's font gives it, and stays far from the box's left.
  int rightmost = -1, leftmost = 300;
  for (int x = 150; x < 300; ++x) {
    if (image->InkIn(x, 60, x + 1, 80) == 0) continue;
    rightmost = std::max(rightmost, x);
    leftmost = std::min(leftmost, x);
  }
  // The box ends at 290, so ink from 284 on means the text reaches its right edge.
  EXPECT_GE(rightmost, 284);
  EXPECT_LT(rightmost, 290);
  // Five characters that start past 220 rather than near 150 were not placed from the left.
  EXPECT_GT(leftmost, 220);
}

TEST(SvgCanvas, ApproximateMetricsFollowTheFontSize) {
  struct Case {
    CanvasFont font;
    int height, width;
  };
  const Case cases[] = {
      {{"Comic Sans MS", 8}, 13, 5},     // 8 pt = 10.67 px
      {{"Comic Sans MS", 80}, 128, 53},
      {{"Courier", 8, 20}, 24, 10},      // a pixel size wins over the points
      {{"Courier", 0}, 1, 1},            // never a zero divisor for a layout
  };
  for (const Case& c : cases) {
    FontMetrics m = SvgCanvas::ApproximateMetrics(c.font);
    EXPECT_EQ(m.height, c.height) << c.font.points;
    EXPECT_EQ(m.averageCharWidth, c.width) << c.font.points;
  }
  // A pixel size of 20 gives Courier an average width of 10. "Ärger" has five characters but six
  // bytes, so 50 rather than 60 shows that characters are counted, not bytes.
  EXPECT_EQ(SvgCanvas::ApproximateTextWidth({"Courier", 8, 20}, "\u00c4rger"), 50);
}

TEST(SvgCanvas, NonFiniteCoordinatesDrawNothingAndTheFileStaysValid) {
  SvgCanvas canvas(50, 50);
  double nan = std::nan("");
  canvas.DrawLine({0, nan}, {10, 10}, Pen{});
  canvas.FillRect({0, 0, std::numeric_limits<double>::infinity(), 5}, kBlack);
  canvas.DrawLine({-1e300, 5}, {1e300, 5}, Pen{});
  std::string document = canvas.Document();
  // Neither NaN nor infinity may reach the file as text. The ±1e300 line is finite but far outside
  // any useful range.
  EXPECT_EQ(document.find("nan"), std::string::npos);
  EXPECT_EQ(document.find("inf"), std::string::npos);
  TempDir dir;
  // The file must still validate and render.
  ASSERT_TRUE(Rasterise(canvas, dir));
}

TEST(SvgCanvas, SaveReportsFilesItCannotWrite) {
  SvgCanvas canvas(10, 10);
  TempDir dir;
  EXPECT_FALSE(canvas.Save(dir / "missing/drawing.svg"));
  // The link's target does not exist yet. Save must refuse to write through the link and must not
  // create the target.
  std::filesystem::create_symlink(dir / "target.svg", dir / "link.svg");
  EXPECT_FALSE(canvas.Save(dir / "link.svg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "target.svg"));
  // The name is already taken by the link, so a create-new open has nothing to write to, and
  // WriteTo must report that.
  OutputFile exclusive(dir / "link.svg", OutputFile::Mode::CreateNew);
  EXPECT_FALSE(canvas.WriteTo(exclusive));
}

}  // namespace
}  // namespace kv

/*
 * Checks the painter-backed canvas by drawing onto white in-memory images and counting the
 * non-white pixels inside chosen rectangles. Each drawing test wraps a QPainter on a QImage in a
 * QPainterCanvas, lets the painter's scope end, and only then reads pixels. The measuring test
 * instead keeps two painters open: one on a plain image and one on an image set to 600 dpi. It
 * compares what the canvas reports against QFontMetrics built from the same font conversion.
 */
#include "canvas/qt/qpainter_canvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace kv {
namespace {

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kRed{255, 0, 0};

// Any pixel that is not pure white counts as ink, so grey anti-aliased edges and red strokes count
// just as black ones do.
bool Ink(const QImage& image, int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); }

// Clips the area to the image first, so a rectangle running past an edge only counts what exists;
// QRect(0, 106, 200, 14) on a 120-high image covers rows 106 to 119.
int InkIn(const QImage& image, const QRect& area) {
  int count = 0;
  QRect clipped = area.intersected(image.rect());
  // QRect's right() and bottom() are inclusive (left + width - 1), hence the <= in both loops.
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x) count += Ink(image, x, y) ? 1 : 0;
  return count;
}

QImage WhiteImage(int width, int height) {
  // RGB32 has no alpha channel, so pixel() can be compared directly against qRgb white.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TEST(QPainterCanvas, DrawsPixelsWhereLinesWereDrawnAndNoneElsewhere) {
  QImage image = WhiteImage(200, 120);
  {
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    canvas.DrawLine({20, 30}, {180, 30}, Pen{kBlack});
    canvas.DrawLine({100, 60}, {100, 100}, Pen{kRed, 5, true, true});
    const CanvasPoint corner[] = {{20, 60}, {40, 100}, {60, 60}};
    canvas.DrawPolyline(corner, Pen{kBlack, 2, true, true});
    // The rectangle is given as left, top, right, bottom; {140, 60, 180, 100} fills columns 140 to
    // 179 and rows 60 to 99, 40 by 40 = 1600 pixels, as the checks below count.
    canvas.FillRect({140, 60, 180, 100}, kBlack);
  }
  // An aliased one-pixel line covers exactly its row, up to its end point.
  EXPECT_EQ(InkIn(image, QRect(20, 30, 160, 1)), 160);
  // The rows directly above and below stay white, so the one-pixel line is exactly one row thick.
  EXPECT_EQ(InkIn(image, QRect(0, 29, 200, 1)), 0);
  EXPECT_EQ(InkIn(image, QRect(0, 31, 200, 1)), 0);
  EXPECT_EQ(QColor(image.pixel(100, 80)), QColor(255, 0, 0));
  // Ink near the polyline's middle vertex (40, 100): x 38 to 42, y 95 to 100.
  EXPECT_GT(InkIn(image, QRect(38, 95, 5, 6)), 0);
  EXPECT_EQ(InkIn(image, QRect(140, 60, 40, 40)), 1600);  // the fill ends before right and bottom
  EXPECT_EQ(InkIn(image, QRect(180, 60, 1, 41)) + InkIn(image, QRect(140, 100, 40, 1)), 0);
  // Nothing above row 25 and nothing from row 106 down, so no stroke spreads far past its
  // coordinates.
  EXPECT_EQ(InkIn(image, QRect(0, 0, 200, 25)), 0);
  EXPECT_EQ(InkIn(image, QRect(0, 106, 200, 14)), 0);
}

TEST(QPainterCanvas, MeasuresOnThePaintersDevice) {
  QImage screen = WhiteImage(10, 10);
  QImage printerLike = WhiteImage(10, 10);
  // 23622 dots per metre times 0.0254 metres per inch gives about 600 dots per inch.
  printerLike.setDotsPerMeterX(23622);  // 600 dpi
  printerLike.setDotsPerMeterY(23622);
  // Both painters stay active for the whole test, because Measure works on each painter's own
  // device.
  QPainter onScreen(&screen), onPrinter(&printerLike);
  QPainterCanvas screenCanvas(onScreen), printerCanvas(onPrinter);

  CanvasFont font{"Comic Sans MS", 8};
  FontMetrics small = screenCanvas.Measure(font);
  FontMetrics large = printerCanvas.Measure(font);
  QFontMetrics expected(QPainterCanvas::ToQFont(font, &screen), &screen);
  EXPECT_EQ(small.height, expected.height());
  EXPECT_EQ(small.averageCharWidth, expected.averageCharWidth());
  // A point size is converted through the device's dots per inch, so the same 8-point font is
  // several times taller at 600 dpi.
  EXPECT_GT(large.height, small.height * 4);  // points grow with the resolution
  // A pixel size is the same number of pixels everywhere.
  CanvasFont pixels{"Comic Sans MS", 8, 40};
  // A tolerance of 2 pixels allows for rounding in the font engine.
  EXPECT_NEAR(printerCanvas.Measure(pixels).height, screenCanvas.Measure(pixels).height, 2);
}

TEST(QPainterCanvas, TextIsAlignedCutAndClippedToItsBox) {
  QImage image = WhiteImage(300, 100);
  {
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    canvas.SetFont({"Comic Sans MS", 8});
    TextFormat cut;
    cut.ellipsis = true;
    // The text is far wider than the 100-by-20 box, so with ellipsis set it must be cut to fit
    // inside the box.
    canvas.DrawText({10, 10, 110, 30}, "Graph Title goes here, and on and on and on", kBlack, cut);
    TextFormat right;
    right.horizontal = HorizontalAlign::Right;
    // Right alignment in a 140-wide box puts the four digits against x = 290, leaving columns 150
    // to 229 empty.
    canvas.DrawText({150, 60, 290, 80}, "1235", kBlack, right);
  }
  int inFirst = InkIn(image, QRect(10, 10, 100, 20));
  int inSecond = InkIn(image, QRect(150, 60, 140, 20));
  EXPECT_GT(inFirst, 20);
  EXPECT_GT(inSecond, 10);
  // All ink in the image lies inside the two boxes, so the text is clipped to its box.
  EXPECT_EQ(InkIn(image, image.rect()), inFirst + inSecond);
  // The ellipsis fills the box's width; the right-aligned number keeps to the right.
  EXPECT_GT(InkIn(image, QRect(95, 10, 15, 20)), 0);
  EXPECT_EQ(InkIn(image, QRect(150, 60, 80, 20)), 0);
}

}  // namespace
}  // namespace kv

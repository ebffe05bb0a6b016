/*
 * Checks CGraph, a plot object drawn through a canvas. It covers how it keeps its geometry and
 * ranges, maps values to pixels, lays out axes, ticks, labels and text bands, and applies graph
 * settings. The plot_fixture helpers supply a parent of fixed size, a plot made on it with a plot
 * area from kPlotLeft/kPlotTop to kPlotRight/kPlotBottom, and a canvas that records each line,
 * rectangle and text. Draw paints for a window, with fills. DrawOn only outlines, lines and texts.
 */
#include "graphs/cgraph.h"

#include <gtest/gtest.h>

#include <cmath>

#include "canvas/svg_canvas.h"
#include "plot_fixture.h"

namespace kv {
namespace {

using test::FixedParent;
using test::kPlotBottom;
using test::kPlotLeft;
using test::kPlotRight;
using test::kPlotTop;
using test::MakePlot;
using test::RecordingCanvas;
using test::TextsOf;

TEST(CGraph, KeepsItsMinimumSizeAndItsPlaceOnThePage) {
  struct Case {
    int left, top, width, height;
    int expectedLeft, expectedTop, expectedWidth, expectedHeight;
  };
  // The constructor raises sizes to at least 350 x 200 and moves negative places to 0.
  const Case constructed[] = {
      {10, 20, 100, 50, 10, 20, 350, 200},
      {-5, -1, 600, 400, 0, 0, 600, 400},
      {0, 0, 350, 200, 0, 0, 350, 200},
  };
  for (const Case& c : constructed) {
    CGraph plot(nullptr, c.left, c.top, c.width, c.height);
    EXPECT_EQ(plot.left(), c.expectedLeft);
    EXPECT_EQ(plot.top(), c.expectedTop);
    EXPECT_EQ(plot.width(), c.expectedWidth);
    EXPECT_EQ(plot.height(), c.expectedHeight);
  }
  // SetGeometry on a plot at (7, 7), 500 x 300: negative places and empty sizes keep what there is.
  const Case moved[] = {
      {-1, -1, 0, -3, 7, 7, 500, 300},
      {12, 0, 349, 199, 12, 0, 350, 200},
      {1, 2, 776, 425, 1, 2, 776, 425},
  };
  for (const Case& c : moved) {
    CGraph plot(nullptr, 7, 7, 500, 300);
    plot.SetGeometry(c.left, c.top, c.width, c.height);
    EXPECT_EQ(plot.left(), c.expectedLeft);
    EXPECT_EQ(plot.top(), c.expectedTop);
    EXPECT_EQ(plot.width(), c.expectedWidth);
    EXPECT_EQ(plot.height(), c.expectedHeight);
  }
}

TEST(CGraph, OrdersAndWidensItsRangesAndScalesThemToThePlotArea) {
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  struct Case {
    double a, b, min, max, scale;
  };
  // Ranges are put in order, so (5, 1) becomes 1..5. Equal ends are widened by 0.1, so 3..3
  // becomes 3..3.1. The scale is 240 pixels over the span.
  const Case cases[] = {
      {5, 1, 1, 5, 240 / 4.0},
      {3, 3, 3, 3.1, 240 / (3.1 - 3)},
      {-100, 100, -100, 100, 1.2},
  };
  for (const Case& c : cases) {
    plot.SetXRange(c.a, c.b);
    EXPECT_EQ(plot.xMin(), c.min);
    EXPECT_EQ(plot.xMax(), c.max);
    EXPECT_DOUBLE_EQ(plot.xScale(), c.scale);
    plot.SetYRange(c.a, c.b);
    EXPECT_EQ(plot.yMin(), c.min);
    EXPECT_DOUBLE_EQ(plot.yScale(), c.scale / 2);  // 120 pixels high
  }
  plot.SetXRange(std::nan(""), 4);  // not a number: the range stays
  EXPECT_EQ(plot.xMin(), -100);
  plot.SetFitScale(false);
  // With fitting turned off, both scales are 1 whatever the ranges.
  EXPECT_EQ(plot.xScale(), 1.0);
  EXPECT_EQ(plot.yScale(), 1.0);
}

TEST(CGraph, PutsTheAxesAtZeroOrAtTheEdge) {
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  struct Case {
    double min, max;
    int xAxisRow, yAxisColumn;  // in the plot object's parent
  };
  // An axis sits where the value 0 falls, or on the nearest edge. For -10..30, 0 lies a quarter up
  // the span: 30 of 120 pixels above the bottom and 60 of 240 pixels right of the left.
  const Case cases[] = {
      {0, 1024, kPlotBottom, kPlotLeft},
      {-10, 10, (kPlotTop + kPlotBottom) / 2, (kPlotLeft + kPlotRight) / 2},
      {-10, -5, kPlotTop, kPlotRight},
      {-10, 30, kPlotBottom - 30, kPlotLeft + 60},
  };
  for (const Case& c : cases) {
    plot.SetXRange(c.min, c.max);
    plot.SetYRange(c.min, c.max);
    RecordingCanvas canvas;
    plot.DrawOn(canvas);
    // Grid lines come first (9 + 9), then the two axes.
    ASSERT_GE(canvas.lines.size(), 20u);
    const auto& xAxis = canvas.lines[18];
    const auto& yAxis = canvas.lines[19];
    EXPECT_EQ(xAxis.from.y, c.xAxisRow) << c.min << " " << c.max;
    EXPECT_EQ(xAxis.from.x, kPlotLeft);
    EXPECT_EQ(xAxis.to.x, kPlotRight);
    EXPECT_EQ(yAxis.from.x, c.yAxisColumn) << c.min << " " << c.max;
    EXPECT_EQ(yAxis.from.y, kPlotTop);
    EXPECT_EQ(yAxis.to.y, kPlotBottom);
  }
  // The y axis goes to the left edge even though 0 lies to the right of the range.
  plot.yAxisAtLeft = true;
  RecordingCanvas canvas;
  plot.DrawOn(canvas);
  EXPECT_EQ(canvas.lines[19].from.x, kPlotLeft);
}

TEST(CGraph, TicksReachFivePixelsOrToTheEdge) {
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  plot.SetXRange(0, 100);
  plot.SetYRange(0, 1024);  // the x axis on the bottom edge: ticks reach up only
  RecordingCanvas canvas;
  plot.DrawOn(canvas);
  ASSERT_GE(canvas.lines.size(), 38u);
  const auto& firstXTick = canvas.lines[20];
  EXPECT_EQ(firstXTick.from.x, kPlotLeft + 24);
  EXPECT_EQ(firstXTick.from.y, kPlotBottom - 5);
  EXPECT_EQ(firstXTick.to.y, kPlotBottom);
  const auto& firstYTick = canvas.lines[21];
  EXPECT_EQ(firstYTick.from.y, kPlotBottom - 12);
  EXPECT_EQ(firstYTick.from.x, kPlotLeft);  // the y axis at the left edge: nothing to its left
  EXPECT_EQ(firstYTick.to.x, kPlotLeft + 5);

  plot.showTicks = false;
  plot.showGrid = false;
  canvas.Reset();
  plot.DrawOn(canvas);
  // Even without grid lines, the outline rectangle is still drawn.
  EXPECT_EQ(canvas.lines.size(), 2u);  // the axes; the grid keeps its outline
  EXPECT_EQ(canvas.rects.size(), 1u);
}

TEST(CGraph, TickLabelsReadAsPercentPointFourG) {
  struct Case {
    double value;
    const char* text;
  };
  // Labels read as printf "%.4g": four significant digits, with an exponent once a value needs
  // more, as 100000 gives "1e+05".
  const Case cases[] = {{0, "0"}, {617.28, "617.3"}, {1234.56, "1235"}, {0.1, "0.1"},
                        {-0.0125, "-0.0125"}, {4294967305.0, "4.295e+09"}, {100000, "1e+05"}};
  for (const Case& c : cases) EXPECT_EQ(TickLabel(c.value), c.text);

  FixedParent parent;
  CGraph plot = MakePlot(parent);
  plot.SetXRange(0, 1234.56);
  plot.SetYRange(0, 1024);
  RecordingCanvas canvas;
  plot.DrawOn(canvas);
  auto texts = TextsOf(canvas);
  // Four band texts come first, then x labels at the minimum, middle and maximum, then y labels at
  // the maximum and minimum.
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 4, texts.end()),
            (std::vector<std::string>{"0", "617.3", "1235", "1024", "0"}));
  // x labels: left, centred in 8 characters at the middle, right; unclipped.
  EXPECT_EQ(canvas.texts[4].box, (CanvasRect{kPlotLeft, kPlotBottom + 1, kPlotLeft + 64, kPlotBottom + 17}));
  // The middle label is 64 pixels wide, 8 characters of 8, centred at the plot middle 224.
  EXPECT_EQ(canvas.texts[5].box, (CanvasRect{192, kPlotBottom + 1, 256, kPlotBottom + 17}));
  EXPECT_EQ(canvas.texts[6].format.horizontal, HorizontalAlign::Right);
  EXPECT_FALSE(canvas.texts[6].format.clip);
  // y labels, right-aligned left of the plot area, at its top and its bottom.
  EXPECT_EQ(canvas.texts[7].box, (CanvasRect{8, kPlotTop, 103, kPlotTop + 16}));
  EXPECT_EQ(canvas.texts[8].box, (CanvasRect{8, kPlotBottom - 16, 103, kPlotBottom}));
}

TEST(CGraph, DrawsItsTextsInTheirBands) {
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  RecordingCanvas canvas;
  plot.DrawOn(canvas);
  ASSERT_GE(canvas.texts.size(), 4u);
  struct Band {
    const char* text;
    CanvasRect box;
    HorizontalAlign align;
    bool wrap;
  };
  // These are the default texts of a new plot, each in its own band.
  const Band bands[] = {
      {"Graph Title goes here", {104, 16, 344, 32}, HorizontalAlign::Centre, false},
      {"Function Name (or extra text)", {104, 30, 344, 46}, HorizontalAlign::Centre, false},
      {"X Axis Legend Text here", {104, 186, 344, 202}, HorizontalAlign::Centre, false},
      {"Y Axis Legend text  here", {8, 80, 96, 136}, HorizontalAlign::Right, true},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(canvas.texts[i].text, bands[i].text);
    EXPECT_EQ(canvas.texts[i].box, bands[i].box) << bands[i].text;
    EXPECT_EQ(canvas.texts[i].format.horizontal, bands[i].align);
    EXPECT_EQ(canvas.texts[i].format.wordWrap, bands[i].wrap);
    EXPECT_TRUE(canvas.texts[i].format.ellipsis);
    EXPECT_EQ(canvas.texts[i].font.face, "Courier");
  }
}

TEST(CGraph, CutsALongTitleWithAnEllipsisInsideItsBand) {
  // Drawn for real into SVG with a proportional font, to check that the ellipsis falls where the
  // band ends.
  FilePlotParent parent;
  CGraph plot(&parent, 0, 0, 400, 250);
  plot.SetFont("Comic Sans MS", 8);
  plot.SetTitle(std::string(200, 'W'));
  SvgCanvas canvas(400, 250);
  plot.Draw(canvas);
  std::string document = canvas.Document();
  std::size_t cut = document.find("W\u2026</text>");
  ASSERT_NE(cut, std::string::npos);
  // The title band is 400 - 14 characters wide: so many characters and the ellipsis.
  int cw = plot.charMetrics().averageCharWidth;
  // The title band is 400 pixels less 14 average characters wide. The visible count is that width
  // in characters, less one for the ellipsis.
  std::size_t kept = (400 - 14 * cw) / cw - 1;
  EXPECT_NE(document.find(">" + std::string(kept, 'W') + "\u2026<"), std::string::npos);
}

TEST(CGraph, MapsValuesToPixelsInsideItsRanges) {
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  plot.SetXRange(0, 240);
  plot.SetYRange(-60, 60);
  struct Case {
    double x, y;
    std::uint32_t packed;
  };
  // The result packs y into the high 16 bits and x into the low 16. (0, -60) gives the bottom left
  // corner (104, 168). For (10.9, 0.5), 114.9 and 107.5 drop their fractions to 114 and 107. A
  // point outside a range gives 0xFFFFFFFF.
  const Case cases[] = {
      {0, -60, (168u << 16) | 104u},
      {240, 60, (48u << 16) | 344u},
      {10.9, 0.5, (107u << 16) | 114u},
      {-0.01, 0, 0xFFFFFFFFu},
      {0, 60.01, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) EXPECT_EQ(plot.ValueToPixel(c.x, c.y), c.packed) << c.x << ", " << c.y;
  EXPECT_EQ(plot.GridStep(), 24);
  EXPECT_EQ(plot.PlotRect(), (CanvasRect{104, 48, 344, 168}));
}

TEST(CGraph, AppliesOnlyKnownKindsAndAsksItsWindowToRepaint) {
  FixedParent parent;
  CGraph plot = MakePlot(parent);
  GraphSettings settings{kVelocityOverTime, 0, 0, 2000, 0, 3.5, "Signatur 1", "Geschwin- digkeit (v)",
                         "Zeit(t) in msec"};
  struct Case {
    int kind, mode, result;
  };
  // Kinds 11 and 19 and mode 4 are refused with 0; only kVelocityOverTime with mode 3 gives 1.
  const Case cases[] = {{11, 0, 0}, {19, 0, 0}, {kVelocityOverTime, 4, 0}, {kVelocityOverTime, 3, 1}};
  for (const Case& c : cases) {
    settings.kind = c.kind;
    settings.mode = c.mode;
    EXPECT_EQ(plot.Apply(settings), c.result) << c.kind << " " << c.mode;
  }
  // The function name drops its "- " break and its "(v)" part.
  EXPECT_EQ(plot.functionName, "Geschwindigkeit");
  EXPECT_EQ(plot.title, "Signatur 1");
  EXPECT_EQ(plot.xMax(), 2000);
  EXPECT_EQ(plot.yMax(), 3.5);
  // Applying settings asks the parent window to repaint.
  EXPECT_GT(parent.repaints, 0);
}

TEST(CGraph, DrawFillsTheBackgroundAndEachTextBoxButDrawOnFillsNothing) {
  FixedParent parent;
  CGraph plot = MakePlot(parent, 5, 6);
  RecordingCanvas window;
  plot.Draw(window);
  ASSERT_FALSE(window.rects.empty());
  // The background is filled in light grey over the plot's own rectangle from its place (5, 6).
  EXPECT_TRUE(window.rects[0].filled);
  EXPECT_EQ(window.rects[0].rect, (CanvasRect{5, 6, 357, 222}));
  EXPECT_EQ(window.rects[0].fill, Colour::FromColorRef(0xC0C0C0));
  std::size_t fills = 0;
  for (const auto& r : window.rects) fills += r.filled ? 1 : 0;
  // Besides the background, one fill is drawn behind each text box.
  EXPECT_EQ(fills, 1 + window.texts.size());

  RecordingCanvas page;
  plot.DrawOn(page);
  for (const auto& r : page.rects) EXPECT_FALSE(r.filled);

  // Without a parent the plot draws nothing at all.
  CGraph orphan(nullptr, 0, 0, 400, 300);
  RecordingCanvas nothing;
  orphan.Draw(nothing);
  EXPECT_TRUE(nothing.lines.empty() && nothing.rects.empty() && nothing.texts.empty());
}

}  // namespace
}  // namespace kv

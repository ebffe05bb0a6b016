#pragma once
// One plot of the graph window: a rectangle with a title, a curve-kind name,
// axis legends, a grid, axes with ticks and tick labels, and one biometric
// curve of the signature it holds. The same drawing serves the window (Draw,
// with its background) and a printer page or a file (DrawOn, without).
#include <cstdint>
#include <string>

#include "biometric/raw_data.h"
#include "canvas/canvas.h"
#include "graphs/graph_settings.h"
#include "graphs/plot_parent.h"

namespace kv {

// Colours are kept as the plot's settings give them, 0x00BBGGRR.
using ColorRef = std::uint32_t;

class CGraph {
 public:
  static constexpr int kMinimumWidth = 350;
  static constexpr int kMinimumHeight = 200;

  // `parent` may be null: such a plot draws nothing on Draw.
  CGraph(PlotParent* parent, int left, int top, int width, int height);

  // The signature shown.
  CRawData rawData;

  std::string functionName = "Function Name (or extra text)";
  ColorRef functionNameColour = 0;
  bool showTicks = true;
  bool showGrid = true;
  bool yAxisAtLeft = false;
  std::string fontFace = "Courier";
  std::string yLegend = "Y Axis Legend text  here";
  std::string xLegend = "X Axis Legend Text here";
  std::string title = "Graph Title goes here";
  ColorRef yTickColour = 0;
  ColorRef axisColour = 0;
  ColorRef yTextColour = 0;
  ColorRef xTextColour = 0;
  ColorRef titleColour = 0;
  ColorRef curveColour = 0;
  ColorRef backgroundColour = 0xC0C0C0;
  ColorRef gridColour = 0xDCDCDC;

  // A negative position or a size of 0 or less keeps the present value;
  // sizes below the minimum become the minimum. The ranges are set again.
  void SetGeometry(int left, int top, int width, int height);
  // Measures the font on the parent's screen and sets the ranges again.
  void SetFont(const std::string& face, int points);
  // Ends in any order; equal ends are widened by 0.1 at the top. Ends that
  // are not finite numbers leave the range as it is.
  void SetXRange(double a, double b);
  void SetYRange(double a, double b);
  // When cleared both scales are 1.
  void SetFitScale(bool fit);

  void SetTitle(const std::string& text);
  void SetXLegend(const std::string& text);
  void SetYLegend(const std::string& text);
  void SetFunctionName(const std::string& text);

  // Takes the texts, ranges and kind of `settings` and has the plot drawn
  // again; 0 (and nothing changed) for an unknown kind or a mode of 4 or more.
  int Apply(const GraphSettings& settings);

  // The whole plot on its window, background first; nothing without a parent.
  void Draw(Canvas& window);
  // The same onto another surface, without any background fill.
  void DrawOn(Canvas& surface);

  // The plot area.
  CanvasRect PlotRect() const;
  double GridStep() const;
  // The pixel of a value pair, packed: x in the low 16 bits, y in the high
  // 16 bits; all bits set when the pair lies outside the ranges.
  std::uint32_t ValueToPixel(double x, double y) const;

  // The tick labels of the present ranges, as the curves draw them after
  // setting their own ranges.
  void DrawXTickLabels(Canvas& surface);
  void DrawYTickLabels(Canvas& surface);

  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  double xMin() const { return xMin_; }
  double xMax() const { return xMax_; }
  double yMin() const { return yMin_; }
  double yMax() const { return yMax_; }
  int xZeroOffset() const { return xZeroOffset_; }
  int yZeroOffset() const { return yZeroOffset_; }
  int fontSize() const { return fontSize_; }
  const FontMetrics& charMetrics() const { return metrics_; }
  const CanvasFont& font() const { return font_; }
  bool hasSettings() const { return hasSettings_; }
  const GraphSettings& settings() const { return settings_; }
  PlotParent* parent() const { return parent_; }

 private:
  void MeasureFont();
  void DrawPlot(Canvas& surface, bool onWindow);
  void DrawGrid(Canvas& surface);
  void DrawAxes(Canvas& surface);
  void DrawTicks(Canvas& surface);
  void DrawTexts(Canvas& surface);
  void DrawTextItem(Canvas& surface, const CanvasRect& box, const std::string& text, ColorRef colour,
                    const TextFormat& format);
  void Line(Canvas& surface, double x1, double y1, double x2, double y2, ColorRef colour);

  PlotParent* parent_;
  int left_ = 0, top_ = 0;
  int width_ = kMinimumWidth, height_ = kMinimumHeight;
  double xScale_ = 1.0, yScale_ = 1.0;
  bool fitScale_ = true;
  int fontSize_ = 8;
  CanvasFont font_;
  FontMetrics metrics_;
  double xMin_ = -100, xMax_ = 100, yMin_ = -100, yMax_ = 100;
  int xZeroOffset_ = 0, yZeroOffset_ = 0;
  GraphSettings settings_;
  bool hasSettings_ = false;
  // While drawing on the window each text's box is filled first, so that a
  // label drawn again for new ranges replaces the old one.
  bool fillTextBoxes_ = false;
};

// "%.4g" in any locale: 0, 617.3, 1235, 1e+05.
std::string TickLabel(double value);

}  // namespace kv

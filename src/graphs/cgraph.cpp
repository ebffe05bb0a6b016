/*
 * Lays out and draws one plot. The constructor, SetGeometry, SetFont and SetFitScale each refit
 * both ranges through FitAxis, which turns a pair of ends into a scale and a zero-line offset
 * measured from the plot object's edge. The plot area leaves 13 average character widths at the
 * left, one at the right, and three line heights above and below. PlotRect, the axes, the ticks
 * and the labels all derive from those margins and the fitted values. DrawPlot paints the grid,
 * axes, ticks, texts and tick labels, then the curve of the applied settings; Draw and DrawOn both
 * use it.
 */
#include "graphs/cgraph.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "graphs/curves.h"

namespace kv {
namespace {

Pen SolidPen(ColorRef colour) { return Pen{Colour::FromColorRef(colour), 1.0, false, false}; }

}  // namespace

std::string TickLabel(double value) {
  char text[48];
  // to_chars in general format with precision 4 gives the form of "%.4g" with '.' as the decimal
  // mark whatever the locale; 48 characters hold any double in that form.
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4);
  return std::string(text, result.ptr);
}

CGraph::CGraph(PlotParent* parent, int left, int top, int width, int height) : parent_(nullptr) {
  MeasureFont();  // before the parent is known: the fixed screen metrics
  // This first fit uses the default size and the approximate metrics; the real geometry is
  // refitted below.
  SetXRange(-100, 100);
  SetYRange(-100, 100);
  parent_ = parent;
  // Unlike SetGeometry, the constructor keeps nothing: negative positions become 0 and small sizes
  // become the minimum.
  left_ = std::max(0, left);
  top_ = std::max(0, top);
  width_ = std::max(kMinimumWidth, width);
  height_ = std::max(kMinimumHeight, height);
  // Same ends, now with the real size: only the scales and zero offsets change.
  SetXRange(xMin_, xMax_);
  SetYRange(yMin_, yMax_);
}

void CGraph::SetGeometry(int left, int top, int width, int height) {
  if (left >= 0) left_ = left;
  if (top >= 0) top_ = top;
  if (width > 0) width_ = std::max(kMinimumWidth, width);
  if (height > 0) height_ = std::max(kMinimumHeight, height);
  // Scale and zero offset depend on the pixel length, so every change of size must be followed by
  // a refit.
  SetXRange(xMin_, xMax_);
  SetYRange(yMin_, yMax_);
}

void CGraph::MeasureFont() {
  CanvasFont wanted{fontFace, static_cast<double>(fontSize_)};
  // The constructor calls this before parent_ is set, so a plot keeps the approximate metrics
  // until SetFont is called.
  ScreenFont screen = parent_ != nullptr ? parent_->ResolveFont(wanted) : ApproximateScreenFont(wanted);
  font_ = screen.font;
  metrics_ = screen.metrics;
}

void CGraph::SetFont(const std::string& face, int points) {
  fontFace = face;
  fontSize_ = points;
  MeasureFont();
  SetXRange(xMin_, xMax_);
  SetYRange(yMin_, yMax_);
}

void CGraph::SetFitScale(bool fit) {
  fitScale_ = fit;
  SetXRange(xMin_, xMax_);
  SetYRange(yMin_, yMax_);
}

namespace {

struct AxisFit {
  double min, max, scale;
  int zeroOffset;  // from the plot object's left (bottom) edge to the zero line
};

// One axis of a plot object `length` pixels long whose plot area leaves
// `before` pixels in front of it (left, or below) and `after` behind it.
AxisFit FitAxis(double a, double b, int length, int before, int after, bool fitScale) {
  // The zero offset starts at `before`, so a range that is never negative puts its zero line at
  // the start of the plot area.
  AxisFit fit{std::min(a, b), std::max(a, b), 1.0, before};
  if (fit.min == fit.max) fit.max += 0.1;
  // Example: length 350 with cw 7 gives before 91 and after 7, so 252 pixels span -100..100 and
  // the scale is 1.26; the zero offset is 91 + 126 = 217. When fitScale is cleared the scale stays
  // 1.
  if (fitScale) fit.scale = static_cast<double>(length - before - after) / (fit.max - fit.min);
  if (fit.min < 0 && fit.max > 0) fit.zeroOffset = before + static_cast<int>(std::fabs(fit.min) * fit.scale);
  else if (fit.max <= 0) fit.zeroOffset = length - after;
  return fit;
}

}  // namespace

void CGraph::SetXRange(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  const int cw = metrics_.averageCharWidth;
  // The x margins match PlotRect: 13 character widths before, one after.
  AxisFit fit = FitAxis(a, b, width_, 13 * cw, cw, fitScale_);
  xMin_ = fit.min;
  xMax_ = fit.max;
  xScale_ = fit.scale;
  xZeroOffset_ = fit.zeroOffset;
}

void CGraph::SetYRange(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  const int ch = metrics_.height;
  // The y margins match PlotRect: three line heights below and three above.
  AxisFit fit = FitAxis(a, b, height_, 3 * ch, 3 * ch, fitScale_);
  yMin_ = fit.min;
  yMax_ = fit.max;
  yScale_ = fit.scale;
  yZeroOffset_ = fit.zeroOffset;
}

void CGraph::SetTitle(const std::string& text) {
  title = text;
  if (parent_ != nullptr) parent_->RequestRepaint();
}
void CGraph::SetXLegend(const std::string& text) {
  xLegend = text;
  if (parent_ != nullptr) parent_->RequestRepaint();
}
void CGraph::SetYLegend(const std::string& text) {
  yLegend = text;
  if (parent_ != nullptr) parent_->RequestRepaint();
}
void CGraph::SetFunctionName(const std::string& text) {
  functionName = text;
  if (parent_ != nullptr) parent_->RequestRepaint();
}

int CGraph::Apply(const GraphSettings& settings) {
  if (!IsGraphKind(settings.kind) || settings.mode >= 4) return 0;
  settings_ = settings;
  hasSettings_ = true;
  SetTitle(settings.title);
  SetXLegend(settings.xText);
  SetYLegend(settings.yText);
  // The kind's name replaces any function name set earlier.
  SetFunctionName(std::string(GraphKindName(settings.kind)));
  SetXRange(settings.xMin, settings.xMax);
  SetYRange(settings.yMin, settings.yMax);
  // The text setters requested repaints before the ranges changed; this one follows the new
  // ranges.
  if (parent_ != nullptr) parent_->RequestRepaint();
  return 1;
}

CanvasRect CGraph::PlotRect() const {
  const int cw = metrics_.averageCharWidth, ch = metrics_.height;
  return {static_cast<double>(left_ + 13 * cw), static_cast<double>(top_ + 3 * ch),
          static_cast<double>(left_ + width_ - cw), static_cast<double>(top_ + height_ - 3 * ch)};
}

double CGraph::GridStep() const {
  CanvasRect plot = PlotRect();
  return (plot.right - plot.left) / 10.0;
}

std::uint32_t CGraph::ValueToPixel(double x, double y) const {
  // The negated test also sends NaN to the all-bits-set result, since every comparison with NaN is
  // false.
  if (!(x >= xMin_ && x <= xMax_ && y >= yMin_ && y <= yMax_)) return 0xFFFFFFFFu;
  CanvasRect plot = PlotRect();
  auto px = static_cast<std::int32_t>(plot.left + std::fabs(x - xMin_) * xScale_);
  auto py = static_cast<std::int32_t>(plot.bottom - std::fabs(y - yMin_) * yScale_);
  // Example: px 100 and py 300 pack to 0x012C0064.
  return (static_cast<std::uint32_t>(px) & 0xFFFFu) | ((static_cast<std::uint32_t>(py) & 0xFFFFu) << 16);
}

void CGraph::Draw(Canvas& window) {
  if (parent_ == nullptr) return;
  CanvasRect object{static_cast<double>(left_), static_cast<double>(top_), static_cast<double>(left_ + width_),
                    static_cast<double>(top_ + height_)};
  window.FillRect(object, Colour::FromColorRef(backgroundColour));
  // The outline is drawn in the background colour as well.
  window.DrawRect(object, SolidPen(backgroundColour));
  DrawPlot(window, true);
}

void CGraph::DrawOn(Canvas& surface) { DrawPlot(surface, false); }

void CGraph::DrawPlot(Canvas& surface, bool onWindow) {
  fillTextBoxes_ = onWindow;
  DrawGrid(surface);
  DrawAxes(surface);
  if (showTicks) DrawTicks(surface);
  DrawTexts(surface);
  DrawXTickLabels(surface);
  DrawYTickLabels(surface);
  // The curve draws while fillTextBoxes_ is still set, so the tick labels it draws again for its
  // own ranges cover the first ones on the window.
  if (hasSettings_) DrawCurve(*this, &surface, settings_.kind);
  // Cleared so that tick labels drawn outside a plot pass do not fill their boxes.
  fillTextBoxes_ = false;
}

void CGraph::Line(Canvas& surface, double x1, double y1, double x2, double y2, ColorRef colour) {
  surface.DrawLine({x1, y1}, {x2, y2}, SolidPen(colour));
}

void CGraph::DrawGrid(Canvas& surface) {
  CanvasRect plot = PlotRect();
  // The plot outline is drawn in the grid colour even when the grid is hidden.
  surface.DrawRect(plot, SolidPen(gridColour));
  if (!showGrid) return;
  const double step = GridStep(), rowStep = (plot.bottom - plot.top) / 10.0;
  for (int k = 1; k <= 9; ++k) {
    // Nine inner lines in each direction, at truncated pixel positions; the rows use a tenth of
    // the plot height.
    double x = plot.left + static_cast<int>(k * step);
    Line(surface, x, plot.top, x, plot.bottom, gridColour);
    double y = static_cast<int>(plot.top + k * rowStep);
    Line(surface, plot.left, y, plot.right, y, gridColour);
  }
}

void CGraph::DrawAxes(Canvas& surface) {
  CanvasRect plot = PlotRect();
  // yZeroOffset_ counts up from the object's bottom; for a y range that is never negative the x
  // axis lies on the plot's bottom edge.
  double xAxisRow = top_ + height_ - yZeroOffset_;
  Line(surface, plot.left, xAxisRow, plot.right, xAxisRow, axisColour);
  // The y axis stands at the left edge or at the x zero line.
  double yAxisColumn = yAxisAtLeft ? plot.left : left_ + xZeroOffset_;
  Line(surface, yAxisColumn, plot.top, yAxisColumn, plot.bottom, axisColour);
}

void CGraph::DrawTicks(Canvas& surface) {
  CanvasRect plot = PlotRect();
  const double xAxisRow = top_ + height_ - yZeroOffset_;
  const double yAxisColumn = yAxisAtLeft ? plot.left : left_ + xZeroOffset_;
  // Ticks reach up to 5 pixels on each side of an axis, shortened where the axis lies near the
  // plot edge.
  const double up = std::min(5.0, xAxisRow - plot.top), down = std::min(5.0, plot.bottom - xAxisRow);
  // With the axis at the left, the y ticks point inwards only.
  const double leftReach = yAxisAtLeft ? 0.0 : std::min(5.0, yAxisColumn - plot.left);
  const double rightReach = std::min(5.0, plot.right - yAxisColumn);
  const double step = GridStep(), plotHeight = plot.bottom - plot.top;
  for (int k = 1; k <= 9; ++k) {
    double x = static_cast<int>(plot.left + k * step);
    Line(surface, x, xAxisRow - up, x, xAxisRow + down, axisColour);
    double y = static_cast<int>(plot.bottom - k * plotHeight / 10.0);
    Line(surface, yAxisColumn - leftReach, y, yAxisColumn + rightReach, y, yTickColour);
  }
}

void CGraph::DrawTextItem(Canvas& surface, const CanvasRect& box, const std::string& text, ColorRef colour,
                          const TextFormat& format) {
  // Filling first erases a label drawn earlier in the same box.
  if (fillTextBoxes_) surface.FillRect(box, Colour::FromColorRef(backgroundColour));
  surface.DrawText(box, text, Colour::FromColorRef(colour), format);
}

void CGraph::DrawTexts(Canvas& surface) {
  surface.SetFont(font_);
  const double cw = metrics_.averageCharWidth, ch = metrics_.height;
  const double L = left_, T = top_, W = width_, H = height_;
  CanvasRect plot = PlotRect();
  TextFormat oneLine;
  oneLine.horizontal = HorizontalAlign::Centre;
  oneLine.ellipsis = true;
  DrawTextItem(surface, {L + 13 * cw, T + ch, L + W - cw, T + 2 * ch}, title, titleColour, oneLine);
  // The function name sits on the line just above the plot area, 2 pixels clear of it.
  DrawTextItem(surface, {plot.left, plot.top - ch - 2, plot.right, plot.top - 2}, functionName, functionNameColour,
               oneLine);
  DrawTextItem(surface, {L + 13 * cw, T + H - 2 * ch + 2, L + W - cw, T + H - ch + 2}, xLegend, xTextColour,
               oneLine);
  TextFormat wrapped;
  wrapped.horizontal = HorizontalAlign::Right;
  wrapped.wordWrap = true;
  wrapped.ellipsis = true;
  // The y legend is right-aligned and wrapped in the left margin, between five lines from the top
  // and five from the bottom.
  DrawTextItem(surface, {L + cw, T + 5 * ch, L + 12 * cw, T + H - 5 * ch}, yLegend, yTextColour, wrapped);
}

void CGraph::DrawXTickLabels(Canvas& surface) {
  surface.SetFont(font_);
  const double cw = metrics_.averageCharWidth, ch = metrics_.height;
  CanvasRect plot = PlotRect();
  const double top = plot.bottom + 1, bottom = top + ch, middle = (plot.left + plot.right) / 2;
  TextFormat format;
  // The boxes are 8 characters wide and are not clipped, so a longer label runs past its box.
  format.clip = false;
  format.horizontal = HorizontalAlign::Left;
  DrawTextItem(surface, {plot.left, top, plot.left + 8 * cw, bottom}, TickLabel(xMin_), xTextColour, format);
  format.horizontal = HorizontalAlign::Centre;
  DrawTextItem(surface, {middle - 4 * cw, top, middle + 4 * cw, bottom}, TickLabel((xMin_ + xMax_) * 0.5),
               xTextColour, format);
  format.horizontal = HorizontalAlign::Right;
  DrawTextItem(surface, {plot.right - 8 * cw, top, plot.right, bottom}, TickLabel(xMax_), xTextColour, format);
}

void CGraph::DrawYTickLabels(Canvas& surface) {
  surface.SetFont(font_);
  const double cw = metrics_.averageCharWidth, ch = metrics_.height;
  CanvasRect plot = PlotRect();
  // The y labels end one pixel before the plot area; only the maximum (top) and the minimum
  // (bottom) are shown.
  const double left = left_ + cw, right = left_ + 13 * cw - 1;
  TextFormat format;
  format.horizontal = HorizontalAlign::Right;
  DrawTextItem(surface, {left, plot.top, right, plot.top + ch}, TickLabel(yMax_), yTextColour, format);
  DrawTextItem(surface, {left, plot.bottom - ch, right, plot.bottom}, TickLabel(yMin_), yTextColour, format);
}

}  // namespace kv

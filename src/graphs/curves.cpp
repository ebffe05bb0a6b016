/*
 * Draws the seven curve kinds of a signature into a plot through a Canvas. DrawCurve picks a
 * drawer by kind. Each drawer first sets the plot's ranges and draws its tick labels, and only
 * then reads the plot's corner and scales to turn samples into pixels. Every segment and marker
 * goes through CurvePainter, which clips it to the plot's rectangle. Pen-lift samples break the
 * curve, and red marker lines show where drawing starts again.
 */
#include "graphs/curves.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kv {
namespace {

// Pixel coordinates truncate toward zero. Values far outside any page are
// held to a bound first, so that the conversion stays defined.
int Pixel(double value) {
  // NaN fails every comparison, so clamp would pass it through and the cast would be undefined; it
  // maps to pixel 0 instead.
  if (std::isnan(value)) return 0;
  // 2^30 fits in an int, so a value such as 5e12 becomes 1073741824 before the cast.
  constexpr double kBound = 1 << 30;
  // The cast truncates toward zero: 3.7 becomes 3 and -3.7 becomes -3.
  return static_cast<int>(std::clamp(value, -kBound, kBound));
}

struct Corner {
  int origin = 0;  // column of the plot's left edge (x minimum)
  int base = 0;    // row of the plot's bottom edge (y minimum)
};

// ValueToPixel packs the column into the low 16 bits and the row into the high 16 bits; for
// example, 0x012C0032 gives origin 50 and base 300.
Corner PlotCorner(const CGraph& plot) {
  std::uint32_t packed = plot.ValueToPixel(plot.xMin(), plot.yMin());
  return {static_cast<int>(packed & 0xFFFFu), static_cast<int>(packed >> 16)};
}

// Draws the curve's lines, clipped to the plot object: a value beyond the
// plot's range (a negative coordinate, a pressure above the axis) may not
// paint over the rest of the window.
class CurvePainter {
 public:
  // The clip box is the plot's own rectangle as doubles; curve lines use the plot's curveColour,
  // and markers use the red kMarkerColour, both at width 1.
  CurvePainter(const CGraph& plot, Canvas& surface)
      : surface_(surface),
        object_{static_cast<double>(plot.left()), static_cast<double>(plot.top()),
                static_cast<double>(plot.left() + plot.width()), static_cast<double>(plot.top() + plot.height())},
        curve_{Colour::FromColorRef(plot.curveColour), 1.0, false, false},
        marker_{kMarkerColour, 1.0, false, false} {}

  void Curve(double x1, double y1, double x2, double y2) { Clipped(x1, y1, x2, y2, curve_); }
  // A marker is a vertical line at x from fromY to toY.
  void Marker(double x, double fromY, double toY) { Clipped(x, fromY, x, toY, marker_); }

 private:
  // Liang-Barsky: the part of the segment inside the object, if any.
  void Clipped(double x1, double y1, double x2, double y2, const Pen& pen) {
    // The segment is x1 + t*dx, y1 + t*dy, and the visible part is the range of t from enter to
    // leave, starting with the whole segment from 0 to 1.
    double dx = x2 - x1, dy = y2 - y1, enter = 0, leave = 1;
    // A point is inside an edge when t*p <= q. For example, a segment from x = -10 to 10 against
    // left edge 0 gives p = -20 and q = -10, so enter = 0.5 and drawing starts at x = 0.
    const std::pair<double, double> edges[] = {{-dx, x1 - object_.left},
                                               {dx, object_.right - x1},
                                               {-dy, y1 - object_.top},
                                               {dy, object_.bottom - y1}};
    for (auto [p, q] : edges) {
      // When p is 0 the segment runs parallel to that edge; if it lies outside it (q < 0), nothing
      // is drawn.
      if (p == 0) {
        if (q < 0) return;
      } else if (p < 0) {
        // A negative p means the segment enters across this edge, so the latest entry wins.
        enter = std::max(enter, q / p);
      } else {
        // A positive p means the segment leaves across this edge, so the earliest exit wins.
        leave = std::min(leave, q / p);
      }
    }
    // Entering after leaving means no part of the segment lies inside the object.
    if (enter > leave) return;
    surface_.DrawLine({x1 + enter * dx, y1 + enter * dy}, {x1 + leave * dx, y1 + leave * dy}, pen);
  }

  Canvas& surface_;
  CanvasRect object_;
  Pen curve_;
  Pen marker_;
};

// This chooses the form of the red marker drawn where a stroke resumes after a lift.
enum class BreakMarker { Velocity, Acceleration };

// Velocity and acceleration: a lift drops the curve to the baseline and the
// next stroke rises from there, with a red line where it starts again.
void DrawRateSamples(CGraph& plot, Canvas& surface, const std::vector<SeriesSample>& samples, bool overTime,
                     double floor, BreakMarker marker) {
  const Corner corner = PlotCorner(plot);
  const CanvasRect area = plot.PlotRect();
  CurvePainter painter(plot, surface);
  // The curve starts one pixel right of the plot's left edge, on the baseline.
  int prevX = corner.origin + 1;
  double prevY = corner.base;
  // This starts as true, so the first stroke is handled as a resumption; its marker is suppressed
  // by the index check.
  bool breakPending = true;
  for (const SeriesSample& s : samples) {
    // The x position is milliseconds over time, or the sample's index over points.
    double position = overTime ? s.elapsed : static_cast<double>(s.index);
    double px = corner.origin + 1 + position * plot.xScale();
    if (s.kind == SampleKind::PenLift) {
      prevY = corner.base;
      breakPending = true;
      // Over time, a lift after the first points also gets a full-height marker one pixel right of
      // the last x.
      if (overTime && s.index > 1) painter.Marker(prevX + 1, area.bottom, area.top);
      // The next stroke rises from the lift's x, on the baseline.
      prevX = Pixel(px);
      continue;
    }
    // Rows grow downward, so values are subtracted from the base, shifted by floor. For example,
    // with floor -5, value 3 and yScale 2, py = base - 16.
    double py = corner.base - (s.value - floor) * plot.yScale();
    painter.Curve(prevX, Pixel(prevY), Pixel(px), Pixel(py));
    if (breakPending) {
      breakPending = false;
      if (s.index > 1) {
        // A velocity marker runs from the new sample up to the top; an acceleration marker spans
        // the full plot height at the previous x.
        if (marker == BreakMarker::Velocity) painter.Marker(prevX + 1, Pixel(py), area.top);
        else painter.Marker(prevX, area.bottom, area.top);
      }
    }
    // x is kept as a whole pixel, while y stays a double until each segment converts it.
    prevX = Pixel(px);
    prevY = py;
  }
}

// The x range of a rate curve, over time or over the points, with its labels.
void SetRateXRange(CGraph& plot, Canvas& surface, std::span<const BiometricPoint> points, bool overTime) {
  // Over time the axis runs to the total duration; over points it runs to the point count.
  plot.SetXRange(0, overTime ? TotalDuration(points) : static_cast<double>(points.size()));
  plot.DrawXTickLabels(surface);
}

}  // namespace

void DrawVelocityCurve(CGraph& plot, Canvas* surface, bool overTime) {
  std::span<const BiometricPoint> points = CurvePoints(plot.rawData);
  // Without a surface or points the function returns before any range is set, so the plot keeps
  // its previous ranges.
  if (surface == nullptr || points.empty()) return;
  SetRateXRange(plot, *surface, points, overTime);
  plot.DrawYTickLabels(*surface);
  DrawRateSamples(plot, *surface, VelocitySeries(points), overTime, 0.0, BreakMarker::Velocity);
}

void DrawAccelerationCurve(CGraph& plot, Canvas* surface, bool overTime) {
  std::span<const BiometricPoint> points = CurvePoints(plot.rawData);
  if (surface == nullptr || points.empty()) return;
  SetRateXRange(plot, *surface, points, overTime);
  // Taking the lower of the data's minimum and the plot's yMin keeps every negative acceleration
  // at or above the baseline.
  double floor = std::min(AccelerationRange(plot.rawData).min, plot.yMin());
  plot.DrawYTickLabels(*surface);
  DrawRateSamples(plot, *surface, AccelerationSeries(points), overTime, floor, BreakMarker::Acceleration);
}

void DrawPointValueCurve(CGraph& plot, Canvas* surface, int kind) {
  std::span<const BiometricPoint> points = CurvePoints(plot.rawData);
  if (surface == nullptr || points.empty()) return;
  // Any kind other than x or y over time draws pressure.
  PointValue which = kind == kXOverTime ? PointValue::X : kind == kYOverTime ? PointValue::Y : PointValue::Pressure;
  std::vector<SeriesSample> samples = PointValueSeries(points, which);
  double largest = 0;
  // largest starts at 0, so a series with no positive value gives a y range of 0 to 0.
  for (const SeriesSample& s : samples) largest = std::max(largest, s.value);

  plot.SetXRange(0, TotalDuration(points));
  plot.DrawXTickLabels(*surface);
  // Pressure keeps the plot's yMax (256 or 1024 from the settings); x and y are scaled to their
  // own largest value.
  plot.SetYRange(0, kind == kPressureOverTime ? plot.yMax() : largest);
  plot.DrawYTickLabels(*surface);

  // A pad whose largest pressure is exactly 1 counts as binary, and its pen-down points are drawn
  // at kBinaryPressureDrawn so they stand out on the scale.
  const bool binaryPressure = kind == kPressureOverTime && largest == 1;
  // Only y motion and binary pressure drop to the baseline at a lift.
  const bool liftOnBaseline = kind == kYOverTime || binaryPressure;
  const Corner corner = PlotCorner(plot);
  const CanvasRect area = plot.PlotRect();
  // Stroke restarts are drawn one value unit above the baseline.
  const double levelOne = corner.base - plot.yScale();
  CurvePainter painter(plot, *surface);
  double prevY = corner.base;
  int prevQ = corner.origin;
  bool breakPending = true;
  for (const SeriesSample& s : samples) {
    // Point 0 sits exactly on the left edge; the others are placed by their elapsed time.
    int q = s.index == 0 ? corner.origin : Pixel(corner.origin + s.elapsed * plot.xScale());
    double value = binaryPressure && s.value == 1 ? kBinaryPressureDrawn : s.value;
    double py = corner.base - value * plot.yScale();
    if (s.kind == SampleKind::PenLift) {
      breakPending = true;
      // Point 0 has no point before it to join.
      if (liftOnBaseline && s.index > 0) painter.Curve(prevQ, Pixel(prevY), q, corner.base);
      // If the next sample is also a lift, the line from it to the baseline starts at this lift's
      // value.
      prevY = py;
    } else if (breakPending) {
      // The first sample after a lift draws a flat line at level one across the gap instead of its
      // own value, with a marker at each end pulled one pixel inward.
      painter.Curve(prevQ, Pixel(levelOne), q, Pixel(levelOne));
      if (s.index > 1) {
        painter.Marker(prevQ + 1, Pixel(levelOne), area.top);
        painter.Marker(q - 1, Pixel(levelOne), area.top);
      }
      // The next segment therefore rises from level one, not from the sample's value.
      prevY = levelOne;
      breakPending = false;
    } else {
      painter.Curve(prevQ, Pixel(prevY), q, Pixel(py));
      prevY = py;
    }
    prevQ = q;
  }
}

// An unknown kind draws nothing and leaves the plot as it is.
void DrawCurve(CGraph& plot, Canvas* surface, int kind) {
  switch (kind) {
    case kPressureOverTime:
    case kXOverTime:
    case kYOverTime: DrawPointValueCurve(plot, surface, kind); break;
    case kVelocityOverPoints: DrawVelocityCurve(plot, surface, false); break;
    case kVelocityOverTime: DrawVelocityCurve(plot, surface, true); break;
    case kAccelerationOverPoints: DrawAccelerationCurve(plot, surface, false); break;
    case kAccelerationOverTime: DrawAccelerationCurve(plot, surface, true); break;
    default: break;
  }
}

// These overloads forward the plot's raw data to the functions of the same name.
double MaxVelocity(const CGraph& plot) { return MaxVelocity(plot.rawData); }
ValueRange AccelerationRange(const CGraph& plot) { return AccelerationRange(plot.rawData); }

}  // namespace kv

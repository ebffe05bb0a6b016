#pragma once
// Plots with round numbers for the graph tests: every font measures 16 x 8
// pixels, so a plot of 352 x 216 at (0, 0) has the plot area (104, 48) to
// (344, 168), 240 x 120 pixels.
#include <vector>

#include "graphs/cgraph.h"
#include "support/recording_canvas.h"

namespace kv::test {

class FixedParent : public PlotParent {
 public:
  ScreenFont ResolveFont(const CanvasFont& font) const override {
    ScreenFont screen{font, {16, 8}};
    screen.font.pixelSize = font.points * 2;
    return screen;
  }
  void RequestRepaint() override { ++repaints; }
  int repaints = 0;
};

inline constexpr int kPlotLeft = 104, kPlotTop = 48, kPlotRight = 344, kPlotBottom = 168;

// A plot measured on the fixed parent (the constructor measures without it).
inline CGraph MakePlot(FixedParent& parent, int left = 0, int top = 0, int width = 352, int height = 216) {
  CGraph plot(&parent, left, top, width, height);
  plot.SetFont("Courier", 8);
  return plot;
}

// x, y, p, t per point; the first point's pressure is read as 0 whatever it says.
inline void LoadPoints(CGraph& plot, const std::vector<BiometricPoint>& points) {
  if (points.empty()) plot.rawData.Clear();
  else plot.rawData.SetPoints(points);
}

struct ExpectedLine {
  int x1, y1, x2, y2;
  bool marker;  // red pen-lift marker instead of the curve colour
  friend bool operator==(const ExpectedLine&, const ExpectedLine&) = default;
};

inline std::vector<ExpectedLine> CurveLines(const RecordingCanvas& canvas) {
  std::vector<ExpectedLine> out;
  for (const RecordedLine& line : canvas.lines) {
    out.push_back({static_cast<int>(line.from.x), static_cast<int>(line.from.y), static_cast<int>(line.to.x),
                   static_cast<int>(line.to.y), line.pen.colour == Colour{255, 0, 0}});
  }
  return out;
}

inline std::vector<std::string> TextsOf(const RecordingCanvas& canvas) {
  std::vector<std::string> out;
  for (const RecordedText& t : canvas.texts) out.push_back(t.text);
  return out;
}

}  // namespace kv::test

#include <ostream>
namespace kv::test {
inline std::ostream& operator<<(std::ostream& out, const ExpectedLine& l) {
  return out << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")" << (l.marker ? " red" : "");
}
}  // namespace kv::test

#pragma once
// The window a plot belongs to. The plot measures its font there (on the
// screen, even while it prints, so that its margins keep their screen size in
// pixels) and asks it to paint again when something changed; the window's
// paint then calls the plot's Draw.
#include "canvas/canvas.h"

namespace kv {

// A font as the screen shows it: its size fixed in pixels, and its metrics.
struct ScreenFont {
  CanvasFont font;
  FontMetrics metrics;
};

class PlotParent {
 public:
  virtual ~PlotParent() = default;
  virtual ScreenFont ResolveFont(const CanvasFont& font) const = 0;
  virtual void RequestRepaint() = 0;
};

// Without a screen: a 96 pixels-per-inch screen and the fixed metrics of the
// SVG canvas, so that a plot drawn into a file measures the same everywhere.
ScreenFont ApproximateScreenFont(const CanvasFont& font);

// The parent of plots drawn into files: fixed metrics, nothing to repaint.
class FilePlotParent final : public PlotParent {
 public:
  ScreenFont ResolveFont(const CanvasFont& font) const override { return ApproximateScreenFont(font); }
  void RequestRepaint() override {}
};

}  // namespace kv

/*
 * Resolves plot fonts without a screen from the SVG canvas's fixed metrics.
 */
#include "graphs/plot_parent.h"

#include "canvas/svg_canvas.h"

namespace kv {

ScreenFont ApproximateScreenFont(const CanvasFont& font) {
  ScreenFont screen{font, SvgCanvas::ApproximateMetrics(font)};
  // An unset pixel size comes from points at 96 dpi, so 8 points become about 10.67 pixels.
  if (screen.font.pixelSize <= 0) screen.font.pixelSize = font.points * 96.0 / 72.0;
  return screen;
}

}  // namespace kv

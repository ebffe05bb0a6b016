/*
 * Turns a canvas font into the pixel font and text metrics that the hosting widget's screen uses.
 */
#include "graphs/qt/widget_plot_parent.h"

#include <QFontMetrics>
#include <cmath>

#include "canvas/qt/qpainter_canvas.h"

namespace kv {

ScreenFont WidgetPlotParent::ResolveFont(const CanvasFont& font) const {
  ScreenFont screen{font, {}};
  // A font given only in points gets its pixel size at the widget's vertical DPI: 10 pt at 96 dpi
  // gives round(13.3) = 13 px.
  if (screen.font.pixelSize <= 0) screen.font.pixelSize = std::round(font.points * widget_.logicalDpiY() / 72.0);
  QFontMetrics metrics(QPainterCanvas::ToQFont(screen.font, &widget_), &widget_);
  screen.metrics = {metrics.height(), metrics.averageCharWidth()};
  return screen;
}

}  // namespace kv

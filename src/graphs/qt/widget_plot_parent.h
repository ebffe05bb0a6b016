#pragma once
// A widget as the window of its plots: fonts measured on its screen, and
// repaints through its paint event.
#include <QWidget>

#include "graphs/plot_parent.h"

namespace kv {

class WidgetPlotParent final : public PlotParent {
 public:
  explicit WidgetPlotParent(QWidget& widget) : widget_(widget) {}
  ScreenFont ResolveFont(const CanvasFont& font) const override;
  void RequestRepaint() override { widget_.update(); }

 private:
  QWidget& widget_;
};

}  // namespace kv

#pragma once
// The canvas over a QPainter: a widget's paint event, a printer page or an
// image. Font metrics come from the painter's device, so a printer measures
// in its own pixels.
#include <QFont>

#include "canvas/canvas.h"

class QPainter;
class QPaintDevice;

namespace kv {

class QPainterCanvas final : public Canvas {
 public:
  // `painter` must be active and outlive the canvas; its state is saved here
  // and restored when the canvas goes.
  explicit QPainterCanvas(QPainter& painter);
  ~QPainterCanvas() override;
  QPainterCanvas(const QPainterCanvas&) = delete;
  QPainterCanvas& operator=(const QPainterCanvas&) = delete;

  void DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) override;
  void DrawPolyline(std::span<const CanvasPoint> points, const Pen& pen) override;
  void DrawRect(const CanvasRect& rect, const Pen& pen) override;
  void FillRect(const CanvasRect& rect, Colour colour) override;
  void SetFont(const CanvasFont& font) override;
  FontMetrics Measure(const CanvasFont& font) const override;
  void DrawText(const CanvasRect& box, std::string_view text, Colour colour, const TextFormat& format) override;

  // The QFont for `font` on `device`'s resolution (null: the screen).
  static QFont ToQFont(const CanvasFont& font, QPaintDevice* device);

 private:
  void UsePen(const Pen& pen);

  QPainter& painter_;
  QFont font_;
};

}  // namespace kv

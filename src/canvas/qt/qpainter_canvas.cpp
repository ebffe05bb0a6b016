/*
 * Implements the Canvas interface by passing each drawing call to a borrowed QPainter. The
 * constructor saves the painter's state and the destructor restores it, so pens, brushes, hints
 * and fonts set here stay inside the canvas's lifetime. Every draw call first drops non-finite
 * coordinates, and UsePen then sets up the painter before lines and outlines are drawn. Text goes
 * through the shared LayoutText, with widths and line height measured by Qt on the painter's
 * device, and DrawText applies font_ and an optional clip inside its own save/restore pair.
 */
#include "canvas/qt/qpainter_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <cmath>
#include <vector>

#include "canvas/text_layout.h"

namespace kv {
namespace {

QColor ToQColor(Colour c) { return QColor(c.red, c.green, c.blue); }

bool Finite(CanvasPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Finite(const CanvasRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// font_ starts as the default CanvasFont converted for the painter's device, so DrawText works
// before any SetFont call.
QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter), font_(ToQFont({}, painter.device())) {
  painter_.save();
}

QPainterCanvas::~QPainterCanvas() { painter_.restore(); }

QFont QPainterCanvas::ToQFont(const CanvasFont& font, QPaintDevice* device) {
  QFont qfont(QString::fromStdString(font.face));
  // Pixel size wins over points. A pixel size is rounded and kept at least 1, so 0.4 becomes 1
  // instead of 0. When neither is positive, the face's default size stays.
  if (font.pixelSize > 0) qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize))));
  else if (font.points > 0) qfont.setPointSizeF(font.points);
  // Building the font again for the device makes Qt resolve its size at that device's resolution;
  // with a null device the font is returned as built.
  return device != nullptr ? QFont(qfont, device) : qfont;
}

void QPainterCanvas::UsePen(const Pen& pen) {
  QPen qpen(ToQColor(pen.colour));
  qpen.setWidthF(pen.width);
  qpen.setCapStyle(pen.roundCaps ? Qt::RoundCap : Qt::FlatCap);
  // Round caps also choose round joins; otherwise the pen has flat caps with mitred joins.
  qpen.setJoinStyle(pen.roundCaps ? Qt::RoundJoin : Qt::MiterJoin);
  painter_.setPen(qpen);
  // Without a brush, DrawRect only outlines and never fills with a brush left from an earlier
  // call.
  painter_.setBrush(Qt::NoBrush);
  painter_.setRenderHint(QPainter::Antialiasing, pen.antialiased);
}

void QPainterCanvas::DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) {
  if (!Finite(from) || !Finite(to)) return;
  UsePen(pen);
  painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void QPainterCanvas::DrawPolyline(std::span<const CanvasPoint> points, const Pen& pen) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const CanvasPoint& p : points) {
    // Non-finite points are skipped rather than ending the line, so the points around them are
    // joined directly.
    if (Finite(p)) polygon << QPointF(p.x, p.y);
  }
  if (polygon.isEmpty()) return;
  UsePen(pen);
  // When only one point survives, it is drawn as a single point with the pen.
  if (polygon.size() == 1) painter_.drawPoint(polygon.front());
  else painter_.drawPolyline(polygon);
}

void QPainterCanvas::DrawRect(const CanvasRect& rect, const Pen& pen) {
  if (!Finite(rect)) return;
  UsePen(pen);
  // normalized() swaps edges given in reverse, so a rectangle with right < left outlines the same
  // area.
  painter_.drawRect(QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)).normalized());
}

void QPainterCanvas::FillRect(const CanvasRect& rect, Colour colour) {
  // Empty or inverted rectangles draw nothing; fillRect uses the colour directly and leaves the
  // pen and brush as they were.
  if (!Finite(rect) || rect.Width() <= 0 || rect.Height() <= 0) return;
  painter_.fillRect(QRectF(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(colour));
}

void QPainterCanvas::SetFont(const CanvasFont& font) { font_ = ToQFont(font, painter_.device()); }

FontMetrics QPainterCanvas::Measure(const CanvasFont& font) const {
  // Measures with a temporary font rather than font_, so measuring never changes the font DrawText
  // uses; QFontMetrics gives whole-pixel values.
  QFontMetrics metrics(ToQFont(font, painter_.device()), painter_.device());
  return {metrics.height(), metrics.averageCharWidth()};
}

void QPainterCanvas::DrawText(const CanvasRect& box, std::string_view text, Colour colour,
                              const TextFormat& format) {
  if (!Finite(box)) return;
  QFontMetricsF metrics(font_, painter_.device());
  // Fractional advances from QFontMetricsF give the layout the same widths Qt will draw with.
  TextWidth width = [&metrics](std::string_view line) { return metrics.horizontalAdvance(ToQString(line)); };
  std::vector<TextLine> lines = LayoutText(box, text, format, metrics.height(), width);

  // save/restore keeps the font, pen, hint and clip local to this call, and IntersectClip narrows
  // any clip the caller already set.
  painter_.save();
  painter_.setFont(font_);
  painter_.setPen(ToQColor(colour));
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  if (format.clip) {
    // A reversed box gives a zero-sized clip, so nothing of the text shows.
    painter_.setClipRect(QRectF(box.left, box.top, std::max(0.0, box.Width()), std::max(0.0, box.Height())),
                         Qt::IntersectClip);
  }
  for (const TextLine& line : lines) {
    // drawText takes a baseline point, so the row top from the layout is moved down by the font's
    // ascent.
    painter_.drawText(QPointF(line.left, line.top + metrics.ascent()), ToQString(line.text));
  }
  painter_.restore();
}

}  // namespace kv

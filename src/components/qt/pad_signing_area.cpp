/*
 * Turns pen, touch and mouse input into pad-unit strokes. Each event handler maps the widget
 * position into pad units with ToPad and calls Down, Move or Up, which feed the PadStrokeRecorder
 * with a timestamp from `clock_` and emit InkChanged. `active_` lets one source write at a time:
 * the others are ignored until it lifts. paintEvent draws the pad box in the pad's proportions, a
 * dashed line to sign on, and the strokes mapped back from pad units, with widths taken from
 * pressure.
 */
#include "components/qt/pad_signing_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>

namespace kv {
namespace {

// Pixels left free on each side; sizeHint adds it and PadRect takes it off, so the two agree.
constexpr int kMargin = 8;

// The device's pressure where it measures one; nothing for a device
// without that capability (the recorder then takes the lightest level).
std::optional<double> PressureOf(const QPointingDevice* device, double pressure) {
  if (device == nullptr || !device->capabilities().testFlag(QInputDevice::Capability::Pressure))
    return std::nullopt;
  return pressure;
}

// Gives "pen" alone, or "pen (name)" when the device has a non-empty name; a null device gives the
// kind alone.
QString DeviceText(const char* kind, const QPointingDevice* device) {
  const QString name = device ? device->name() : QString();
  return name.isEmpty() ? QString::fromLatin1(kind) : QStringLiteral("%1 (%2)").arg(kind, name);
}

}  // namespace

PadSigningArea::PadSigningArea(const PadCaptureRequest& pad, QWidget* parent)
    : QWidget(parent), pad_(pad), recorder_(pad) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  // paintEvent fills the whole rect itself, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setCursor(Qt::CrossCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Timestamps are milliseconds since the area was built, not since the first stroke.
  clock_.start();
}

// For an 800 by 400 pad: ratio 0.5, height 360 (within 180 to 480), width 360 / 0.5 = 720, hint
// 736 by 376. For a 400 by 800 pad the height clamps to 480 and the width 240 rises to 360, so the
// box leaves the pad's proportions; PadRect then fits the pad inside it.
QSize PadSigningArea::sizeHint() const {
  // A comfortable box for a signature, in the pad's proportions.
  const double ratio = static_cast<double>(pad_.area.height) / std::max<int>(pad_.area.width, 1);
  int width = 720;
  int height = static_cast<int>(width * ratio);
  height = std::clamp(height, 180, 480);
  // The floor of 0.01 on the ratio avoids dividing by zero for a pad of height 0.
  width = std::clamp(static_cast<int>(height / std::max(ratio, 0.01)), 360, 1000);
  return {width + 2 * kMargin, height + 2 * kMargin};
}

QSize PadSigningArea::minimumSizeHint() const { return {200, 100}; }

// The largest rectangle in the pad's proportions that fits inside the margins, centred. A 736 by
// 376 widget leaves 720 by 360; an 800 by 400 pad gives scale 0.9 and fills it. A widget smaller
// than its margins gives a negative box, which the clamp turns into scale 0.
QRectF PadSigningArea::PadRect() const {
  const QRectF box = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
  const double padWidth = std::max<int>(pad_.area.width, 1);
  const double padHeight = std::max<int>(pad_.area.height, 1);
  const double scale = std::max(0.0, std::min(box.width() / padWidth, box.height() / padHeight));
  const QSizeF size(padWidth * scale, padHeight * scale);
  return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// Inverse of the mapping in paintEvent. Positions outside the pad box map outside the pad's range
// and aren't clamped here; a box of zero size gives (1, 1).
QPointF PadSigningArea::ToPad(const QPointF& position) const {
  const QRectF pad = PadRect();
  if (pad.width() <= 0 || pad.height() <= 0) return {1, 1};
  return {(position.x() - pad.left()) * pad_.area.width / pad.width(),
          (position.y() - pad.top()) * pad_.area.height / pad.height()};
}

void PadSigningArea::Clear() {
  recorder_.Clear();
  active_ = Source::None;
  inputs_.clear();
  update();
  emit InkChanged();
}

void PadSigningArea::NoteInput(const QString& description) {
  if (!inputs_.contains(description)) inputs_.append(description);
}

// A press from the source already active goes on through as a new PenDown.
void PadSigningArea::Down(Source source, const QPointF& position, std::optional<double> pressure) {
  if (active_ != Source::None && active_ != source) return;
  active_ = source;
  const QPointF at = ToPad(position);
  recorder_.PenDown(at.x(), at.y(), pressure, clock_.elapsed());
  update();
  emit InkChanged();
}

// Moves from another source, or with nothing down (as for a hovering mouse), are dropped.
void PadSigningArea::Move(Source source, const QPointF& position, std::optional<double> pressure) {
  if (active_ != source) return;
  const QPointF at = ToPad(position);
  recorder_.PenMove(at.x(), at.y(), pressure, clock_.elapsed());
  update();
  emit InkChanged();
}

// Only the active source can lift the pen; lifting it frees the area for any source.
void PadSigningArea::Up(Source source, const QPointF& position) {
  if (active_ != source) return;
  const QPointF at = ToPad(position);
  recorder_.PenUp(at.x(), at.y(), clock_.elapsed());
  active_ = Source::None;
  update();
  emit InkChanged();
}

// Only a press records the device in `inputs_`, so moves and releases add nothing to the
// description.
void PadSigningArea::tabletEvent(QTabletEvent* event) {
  const QPointingDevice* device = event->pointingDevice();
  const std::optional<double> pressure = PressureOf(device, event->pressure());
  switch (event->type()) {
    case QEvent::TabletPress:
      NoteInput(DeviceText("pen", device));
      Down(Source::Pen, event->position(), pressure);
      break;
    case QEvent::TabletMove:
      Move(Source::Pen, event->position(), pressure);
      break;
    case QEvent::TabletRelease:
      Up(Source::Pen, event->position());
      break;
    default:
      break;
  }
  // Taken here, so Qt makes no mouse events of it as well.
  event->accept();
}

bool PadSigningArea::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      auto* touch = static_cast<QTouchEvent*>(event);
      // One finger writes; a second one on the screen changes nothing.
      if (touch->points().isEmpty()) return true;
      const QEventPoint& point = touch->points().first();
      const QPointingDevice* device = touch->pointingDevice();
      const std::optional<double> pressure = PressureOf(device, point.pressure());
      // Only the first touch point counts. TouchEnd, TouchCancel and an update whose first point
      // was released all go to Up.
      if (event->type() == QEvent::TouchBegin) {
        NoteInput(DeviceText("touch", device));
        Down(Source::Touch, point.position(), pressure);
      } else if (event->type() == QEvent::TouchUpdate && point.state() != QEventPoint::Released) {
        Move(Source::Touch, point.position(), pressure);
      } else {
        Up(Source::Touch, point.position());
      }
      event->accept();
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

void PadSigningArea::mousePressEvent(QMouseEvent* event) {
  // Mouse events that Qt or the system made of pen or touch input come twice otherwise.
  if (event->button() != Qt::LeftButton || event->source() != Qt::MouseEventNotSynthesized) return;
  NoteInput(DeviceText("mouse", nullptr));
  Down(Source::Mouse, event->position(), std::nullopt);
}

void PadSigningArea::mouseMoveEvent(QMouseEvent* event) {
  // buttons() gives the buttons held during the move; button() is for press and release only.
  if (!(event->buttons() & Qt::LeftButton) || event->source() != Qt::MouseEventNotSynthesized) return;
  Move(Source::Mouse, event->position(), std::nullopt);
}

void PadSigningArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || event->source() != Qt::MouseEventNotSynthesized) return;
  Up(Source::Mouse, event->position());
}

// The dashed line is drawn inset 6% of the width from each side of the pad box.
void PadSigningArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const QRectF pad = PadRect();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().mid().color(), 1));
  painter.setBrush(Qt::white);
  painter.drawRect(pad);
  // The line to sign on, a quarter above the bottom edge.
  const double lineY = pad.bottom() - pad.height() / 4;
  painter.setPen(QPen(QColor(170, 170, 190), 1, Qt::DashLine));
  painter.drawLine(QPointF(pad.left() + pad.width() * 0.06, lineY), QPointF(pad.right() - pad.width() * 0.06, lineY));

  // PadRect keeps the pad's proportions, so the width scale holds for y as well.
  const double scale = pad.width() / std::max<int>(pad_.area.width, 1);
  const auto map = [&](const PenPoint& q) { return QPointF(pad.left() + q.x * scale, pad.top() + q.y * scale); };
  // The highest pressure level, at least 1 so the division below never divides by zero.
  const int top = std::max(pad_.pressureLevels - 1, 1);
  for (const Stroke& stroke : recorder_.strokes()) {
    // A one-point stroke (a tap) has no segment to draw, so it shows as a dot of radius 1.5.
    if (stroke.size() == 1) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(20, 30, 90));
      painter.drawEllipse(map(stroke.front()), 1.5, 1.5);
      continue;
    }
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      // Light touches draw thin, firm ones bold; a pen without pressure draws evenly.
      const double width =
          stroke[i].p <= 1 ? 2.0 : 1.0 + 3.5 * std::min(1.0, static_cast<double>(stroke[i].p) / top);
      painter.setPen(QPen(QColor(20, 30, 90), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.drawLine(map(stroke[i - 1]), map(stroke[i]));
    }
  }
}

}  // namespace kv

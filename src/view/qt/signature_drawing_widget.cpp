#include "view/qt/signature_drawing_widget.h"

#include <QPainter>

#include "canvas/qt/qpainter_canvas.h"

namespace kv {
namespace {

// About sixty frames a second: smooth, and the writing's own pace shows.
constexpr int kFrameMs = 16;
constexpr Colour kPaper{255, 255, 255};
constexpr Colour kFrame{170, 170, 170};

}  // namespace

SignatureDrawingWidget::SignatureDrawingWidget(Language language, QWidget* parent, const ReplayClock* clock,
                                               const FormatKeySettings* formatKeys)
    : QWidget(parent), model_(clock != nullptr ? *clock : steadyClock_, language, formatKeys) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  timer_.setInterval(kFrameMs);
  connect(&timer_, &QTimer::timeout, this, &SignatureDrawingWidget::Tick);
}

Status SignatureDrawingWidget::SetRecord(const Bytes& record) {
  Status status = model_.SetRecord(record);
  Changed();
  return status;
}

Status SignatureDrawingWidget::SetDrawMode(std::int32_t mode) {
  Status status = model_.SetDrawMode(mode);
  Changed();
  return status;
}

Status SignatureDrawingWidget::Close() {
  Status status = model_.Close();
  Changed();
  return status;
}

void SignatureDrawingWidget::Changed() {
  setAccessibleDescription(QString::fromStdString(model_.Description()));
  if (model_.Replaying())
    timer_.start();
  else
    timer_.stop();
  update();
}

void SignatureDrawingWidget::Tick() {
  if (!model_.Replaying()) timer_.stop();  // this frame draws the last points
  update();
}

void SignatureDrawingWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPainterCanvas canvas(painter);
  // Logical pixels: Qt maps them to the device's pixels, so the strokes stay
  // sharp on a high-density screen.
  const CanvasRect box{0, 0, static_cast<double>(width()), static_cast<double>(height())};
  canvas.FillRect(box, kPaper);
  canvas.DrawRect({0.5, 0.5, box.right - 0.5, box.bottom - 0.5}, Pen{kFrame, 1.0});
  model_.Paint(canvas, {1, 1, box.right - 1, box.bottom - 1});
}

}  // namespace kv

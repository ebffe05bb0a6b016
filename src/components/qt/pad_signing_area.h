#pragma once
// The writing surface of the on-screen pad: a box in the pad's proportions
// that records pen (tablet events with their pressure), touch and mouse
// strokes into a PadStrokeRecorder and shows the ink as it is written.
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include "components/pad_input.h"
#include "components/pad_stroke_recorder.h"

class QTabletEvent;

namespace kv {

class PadSigningArea : public QWidget {
  Q_OBJECT

 public:
  explicit PadSigningArea(const PadCaptureRequest& pad, QWidget* parent = nullptr);

  const PadStrokeRecorder& recorder() const { return recorder_; }
  // What the signature was written with, as "pen (device name)" and the like.
  QString InputDescription() const { return inputs_.join(", "); }
  // The pad's box inside the widget, in widget coordinates.
  QRectF PadRect() const;
  // A widget position in pad units.
  QPointF ToPad(const QPointF& position) const;

  void Clear();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A point was added or the area cleared.
  void InkChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  enum class Source { None, Pen, Touch, Mouse };
  void Down(Source source, const QPointF& position, std::optional<double> pressure);
  void Move(Source source, const QPointF& position, std::optional<double> pressure);
  void Up(Source source, const QPointF& position);
  void NoteInput(const QString& description);

  PadCaptureRequest pad_;
  PadStrokeRecorder recorder_;
  QElapsedTimer clock_;
  // The input that holds the pen down now; the others wait until it lifts.
  Source active_ = Source::None;
  QStringList inputs_;
};

}  // namespace kv

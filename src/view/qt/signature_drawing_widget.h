#pragma once
// The signature drawing control on the screen: the drawing model painted
// through a QPainter canvas, the replay animated by a timer so the window
// stays responsive.
#include <QTimer>
#include <QWidget>

#include "view/signature_drawing_model.h"

namespace kv {

class SignatureDrawingWidget : public QWidget, public SignatureDrawing {
  Q_OBJECT

 public:
  // `clock` drives the replay; null for the steady clock of the machine.
  // `formatKeys` decipher the points; null for the built-in keys.
  explicit SignatureDrawingWidget(Language language, QWidget* parent = nullptr,
                                  const ReplayClock* clock = nullptr,
                                  const FormatKeySettings* formatKeys = nullptr);

  Status SetRecord(const Bytes& record) override;
  Status SetDrawMode(std::int32_t mode) override;
  Status Close() override;

  const SignatureDrawingModel& model() const { return model_; }
  bool animating() const { return timer_.isActive(); }

  QSize sizeHint() const override { return {420, 250}; }
  QSize minimumSizeHint() const override { return {160, 100}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Changed();
  void Tick();

  SteadyReplayClock steadyClock_;
  SignatureDrawingModel model_;
  QTimer timer_;
};

}  // namespace kv

/*
 * Builds the modal capture dialog: a bold prompt, a hint naming the pad, a PadSigningArea and
 * Clear, OK and Cancel, with labels picked by language. Every InkChanged from the area runs
 * FollowInk, which keeps the OK and Clear buttons and the area's accessible description in step
 * with the recorder. accept() checks the ink again, copies the record and input description into
 * answer_, and only then closes the dialog. answer() reports Captured only for an accepted dialog.
 * OpenPadCaptureWindow shows the window without blocking and hands the answer to a callback once
 * the dialog finishes.
 */
#include "components/qt/pad_capture_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "components/qt/pad_signing_area.h"

namespace kv {

struct CaptureWindowTexts {
  const char* clear;
  const char* ok;
  const char* cancel;
  // Filled in with QString::arg, so the placeholders have to stay in the text.
  const char* hint;  // %1: the pad's name
  const char* area;
  const char* ink;  // %1 points, %2 strokes: what a screen reader says of the area
};

namespace {

constexpr CaptureWindowTexts kEnglish{"Clear", "OK", "Cancel",
                                      "%1: sign in the box with a pen, a finger or the mouse.", "Signing area",
                                      "%1 points in %2 strokes"};
constexpr CaptureWindowTexts kGerman{"Löschen", "OK", "Abbrechen",
                                     "%1: im Feld mit Stift, Finger oder Maus unterschreiben.", "Unterschriftsfeld",
                                     "%1 Punkte in %2 Strichen"};

// Any language other than German gets the English texts.
const CaptureWindowTexts& TextsFor(Language language) { return language == Language::German ? kGerman : kEnglish; }

}  // namespace

PadCaptureWindow::PadCaptureWindow(const PadCaptureRequest& request, Language language, QWidget* parent)
    : QDialog(parent), request_(request), texts_(&TextsFor(language)) {
  const CaptureWindowTexts& texts = *texts_;
  setWindowTitle(QString::fromStdString(request.prompt));
  setModal(true);
  // Closing by Escape or by the title bar never reaches accept(), so the answer stays Cancelled.
  answer_.result = PadCaptureAnswer::Result::Cancelled;

  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(QString::fromStdString(request.prompt), this);
  QFont big = prompt->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  prompt->setFont(big);
  layout->addWidget(prompt);
  auto* hint = new QLabel(QString::fromUtf8(texts.hint).arg(QString::fromStdString(request.padName)), this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  area_ = new PadSigningArea(request, this);
  area_->setAccessibleName(QString::fromUtf8(texts.area));
  layout->addWidget(area_, 1);

  auto* buttons = new QHBoxLayout;
  clear_ = new QPushButton(QString::fromUtf8(texts.clear), this);
  clear_->setAutoDefault(false);
  ok_ = new QPushButton(QString::fromUtf8(texts.ok), this);
  // OK is the default button, so Enter asks for accept(); Clear and Cancel are kept from taking
  // Enter when they have focus.
  ok_->setDefault(true);
  cancel_ = new QPushButton(QString::fromUtf8(texts.cancel), this);
  cancel_->setAutoDefault(false);
  buttons->addWidget(clear_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  connect(clear_, &QPushButton::clicked, area_, &PadSigningArea::Clear);
  connect(ok_, &QPushButton::clicked, this, &PadCaptureWindow::accept);
  connect(cancel_, &QPushButton::clicked, this, &PadCaptureWindow::reject);
  connect(area_, &PadSigningArea::InkChanged, this, &PadCaptureWindow::FollowInk);
  // Run once here so the buttons start disabled over an empty recorder.
  FollowInk();
  area_->setFocus();
}

void PadCaptureWindow::FollowInk() {
  // OK only once there is something to hand over, and not while the pen is still down.
  const PadStrokeRecorder& recorder = area_->recorder();
  const bool ink = !recorder.empty();
  ok_->setEnabled(ink && !recorder.penIsDown());
  clear_->setEnabled(ink);
  area_->setAccessibleDescription(
      QString::fromUtf8(texts_->ink).arg(recorder.pointCount()).arg(recorder.strokes().size()));
}

void PadCaptureWindow::accept() {
  // Checked again here because accept() is a public slot, so Enter or a direct call can reach it
  // with no ink or with the pen still down; the dialog then stays open.
  if (area_->recorder().empty() || area_->recorder().penIsDown()) return;
  answer_.result = PadCaptureAnswer::Result::Captured;
  answer_.record = area_->recorder().Record();
  answer_.inputInfo = area_->InputDescription().toStdString();
  QDialog::accept();
}

PadCaptureAnswer PadCaptureWindow::answer() const {
  // `answer_` may already say Captured, but only an Accepted result hands it over.
  if (result() != QDialog::Accepted) return {PadCaptureAnswer::Result::Cancelled, {}, {}};
  return answer_;
}

PadCaptureWindow* OpenPadCaptureWindow(QWidget* parent, const PadCaptureRequest& request, Language language,
                                       std::function<void(PadCaptureAnswer)> reply) {
  // With no screen there is no window: the callback runs at once with NoPad and the caller gets
  // null.
  if (QGuiApplication::screens().isEmpty()) {
    reply({PadCaptureAnswer::Result::NoPad, {}, {}});
    return nullptr;
  }
  auto* window = new PadCaptureWindow(request, language, parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  // The lambda belongs to the window, so the connection ends when the self-deleting window is
  // destroyed.
  QObject::connect(window, &QDialog::finished, window, [window, reply] { reply(window->answer()); });
  // open() shows the dialog window-modal and returns at once, unlike exec().
  window->open();
  return window;
}

}  // namespace kv

#pragma once
// The on-screen pad's capture window: titled with the prompt, a signing area
// in the pad's proportions, Clear, OK and Cancel. OK hands over the strokes
// as a BiometricRecord; Cancel hands over nothing.
#include <QDialog>
#include <functional>

#include "base/language.h"
#include "components/pad_input.h"

class QPushButton;

namespace kv {

class PadSigningArea;
struct CaptureWindowTexts;

class PadCaptureWindow : public QDialog {
  Q_OBJECT

 public:
  PadCaptureWindow(const PadCaptureRequest& request, Language language, QWidget* parent = nullptr);

  // Captured with the record after OK, Cancelled otherwise.
  PadCaptureAnswer answer() const;

  PadSigningArea* signingArea() const { return area_; }
  QPushButton* clearButton() const { return clear_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 public slots:
  void accept() override;

 private:
  void FollowInk();

  PadCaptureRequest request_;
  const CaptureWindowTexts* texts_;
  PadSigningArea* area_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  PadCaptureAnswer answer_;
};

// Opens the capture window over `parent` without waiting for it: `reply`
// gets the answer once the signer closes the window (OK or Cancel), or at
// once with NoPad when there is no screen to show it on. The window deletes
// itself; the pointer (null without a screen) is for the caller to watch.
PadCaptureWindow* OpenPadCaptureWindow(QWidget* parent, const PadCaptureRequest& request, Language language,
                                       std::function<void(PadCaptureAnswer)> reply);

}  // namespace kv

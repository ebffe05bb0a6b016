/*
 * Shows a non-modal progress dialog for a running command. Begin starts the poll timer, Report
 * sets the range and label, and End stops the timer and hides the dialog. Only Update shows or
 * hides the dialog: it is shown once the command has run for kShowAfterMs, if it has not been
 * cancelled and the command shows no dialog of its own. Report does nothing outside Begin and End.
 */
#include "app/gui/command_progress.h"

#include <QProgressDialog>

#include "app/gui/window_texts.h"

namespace kv::gui {
namespace {

constexpr int kShowAfterMs = 600;
constexpr int kPollMs = 150;

}  // namespace

CommandProgress::CommandProgress(QWidget* owner, Language language, std::function<int()> dialogsOpen,
                                 std::function<void()> cancel)
    : dialog_(new QProgressDialog(owner)),
      language_(language),
      dialogsOpen_(std::move(dialogsOpen)),
      cancel_(std::move(cancel)) {
  dialog_->setWindowTitle(Text(UiText::WorkingTitle, language));
  dialog_->setLabelText(Text(UiText::WorkingLabel, language));
  dialog_->setCancelButtonText(Text(UiText::CancelButton, language));
  dialog_->setWindowModality(Qt::NonModal);  // the document stays readable meanwhile
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  // A minimum duration of one day keeps QProgressDialog from showing itself, so Update alone
  // decides visibility.
  dialog_->setMinimumDuration(24 * 3600 * 1000);  // shown by us, never by its own timer
  // A range of 0 to 0 shows a busy indicator until Report gives a total.
  dialog_->setRange(0, 0);
  dialog_->hide();
  connect(dialog_, &QProgressDialog::canceled, this, [this] {
    cancelled_ = true;
    if (cancel_) cancel_();
  });
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &CommandProgress::Update);
}

CommandProgress::~CommandProgress() = default;

void CommandProgress::Begin() {
  running_ = true;
  cancelled_ = false;
  elapsed_.start();
  dialog_->reset();  // forgets the Cancel of the last command
  dialog_->setRange(0, 0);
  dialog_->setValue(0);
  dialog_->setLabelText(Text(UiText::WorkingLabel, language_));
  poll_.start();
}

void CommandProgress::Report(int done, int total) {
  if (!running_ || total <= 0) return;
  dialog_->setRange(0, total);
  dialog_->setValue(std::min(done, total));
  // Fills the label with min(done + 1, total), then total: done 2 of 5 gives 3 and 5, and done 5
  // of 5 stays at 5 and 5.
  dialog_->setLabelText(Text(UiText::ProgressLabel, language_).arg(std::min(done + 1, total)).arg(total));
}

void CommandProgress::End() {
  running_ = false;
  poll_.stop();
  dialog_->hide();
}

void CommandProgress::Update() {
  // Once Cancel is pressed, the dialog stays hidden until the next Begin clears cancelled_.
  const bool wanted = running_ && !cancelled_ && elapsed_.elapsed() >= kShowAfterMs && dialogsOpen_() == 0;
  if (wanted && !dialog_->isVisible()) {
    dialog_->show();
  } else if (!wanted && dialog_->isVisible()) {
    dialog_->hide();
  }
}

}  // namespace kv::gui

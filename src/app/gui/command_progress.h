#pragma once
// Shows that a command is at work once it has taken a moment, with how far
// it got (when it says) and a Cancel button. Hidden while the command shows a
// dialog of its own: then the user has the word anyway.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <functional>

#include "app/string_table.h"

class QWidget;

namespace kv::gui {

class CommandProgress : public QObject {
  Q_OBJECT
 public:
  // `dialogsOpen` tells whether the command shows a dialog now; `cancel` is
  // called when the user presses Cancel.
  CommandProgress(QWidget* owner, Language language, std::function<int()> dialogsOpen,
                  std::function<void()> cancel);
  ~CommandProgress() override;

  void Begin();
  void Report(int done, int total);
  void End();

  QProgressDialog* dialog() const { return dialog_; }

 private:
  void Update();

  QPointer<QProgressDialog> dialog_;
  Language language_;
  std::function<int()> dialogsOpen_;
  std::function<void()> cancel_;
  QTimer poll_;
  QElapsedTimer elapsed_;
  bool running_ = false;
  bool cancelled_ = false;
};

}  // namespace kv::gui

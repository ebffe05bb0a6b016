#pragma once
// The user-interface port of the desktop window. A command calls it on its
// worker thread; each call is carried to the user-interface thread, answered
// there by a dialog that does not block the event loop, and handed back to
// the waiting command. After Cancel on the progress, or once the window
// closes, the dialogs that would continue the work answer Cancel at once.
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "app/gui/ui_call_bridge.h"
#include "app/string_table.h"
#include "app/ui_port.h"

namespace kv::gui {

class QtUiPort : public UiPort {
 public:
  QtUiPort(UiCallBridge& bridge, QWidget* owner, Language language);

  void ShowMessage(const UiMessage& message) override;
  KeyDialogAnswer RunKeyDialog(const std::string& path, const SecretText& password) override;
  FolderAnswer PickFolder(const std::string& prompt, std::string& folder) override;
  ViewResult ShowSignature(const SignatureView& view) override;
  std::optional<std::string> PickDocument(const std::string& initialFolder) override;
  void ReportProgress(int done, int total) override;
  bool Progress(int done, int total) override;
  // The on-screen pad: the capture window over the main window.
  bool OffersScreenPad() const override { return true; }
  PadCaptureAnswer CaptureOnScreenPad(const PadCaptureRequest& request) override;

  // Before a command starts (user-interface thread): the next file-open
  // dialog answers `path` without showing, for a file dropped on the window.
  void AnswerNextDocumentPick(std::string path) { droppedDocument_ = std::move(path); }
  // The Cancel beside the progress; cleared for each new command.
  void SetCancelled(bool cancelled) { cancelled_ = cancelled; }
  bool cancelled() const { return cancelled_; }

  // Dialogs of this port open now (user-interface thread).
  int openDialogs() const { return openDialogs_; }
  // Progress reports, on the user-interface thread.
  std::function<void(int done, int total)> onProgress;

 private:
  // Counts `dialog` as open until it finishes.
  void Track(QDialog* dialog);

  UiCallBridge& bridge_;
  QPointer<QWidget> owner_;
  const Language language_;
  std::optional<std::string> droppedDocument_;
  std::atomic<bool> cancelled_{false};
  int openDialogs_ = 0;
};

}  // namespace kv::gui

#pragma once
// The program's window: seven buttons over the document view. It owns the
// session (the open document, the key, the flags the buttons follow) and
// runs each command on a worker thread, answering the command's questions
// with dialogs while the window goes on painting.
#include <QDialog>

#include <memory>
#include <optional>
#include <string>

#include "app/gui/command_progress.h"
#include "app/gui/command_worker.h"
#include "app/gui/layout_manager.h"
#include "app/gui/qt_ui_port.h"
#include "app/gui/ui_call_bridge.h"
#include "app/session.h"

class QPushButton;

namespace kv {
class QtDocumentDisplay;
}

namespace kv::gui {

// Control ids of the window template.
enum ControlId : int {
  kIdExit = 2,
  kIdDocumentView = 1000,
  kIdOpenDocument = 1001,
  kIdShow = 1002,
  kIdOpenKey = 1003,
  kIdCheck = 1004,
  kIdAbout = 1007,
  kIdExport = 1016,
};

struct WindowOptions {
  SessionOptions session;
  std::optional<std::string> commandLineDocument;
  // The signing product's pad options; empty: the system configuration folders.
  std::string padOptionsFile;
};

class CKeldravistaDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CKeldravistaDlg(WindowOptions options = {});
  ~CKeldravistaDlg() override;

  // Shows the window as the last run left it (maximised the first time) and
  // starts the session: the command-line document opens.
  void ShowAtStart();

  QPushButton* button(int id) const;
  QtDocumentDisplay* documentView() const { return documentView_; }
  // Between commands only: a command owns the session while it runs.
  Session& session() { return *session_; }
  bool commandRunning() const { return worker_.running(); }
  CommandProgress& progress() { return *progress_; }

  // Runs `command` on the worker unless one is running; false when busy.
  bool RunCommand(std::function<void()> command);

 signals:
  // After a command (start-up included) has returned and the buttons follow the session again.
  void commandFinished();

 public slots:
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void ConnectCommands();
  void OnCommandFinished();
  void FollowSession();
  void ShowAbout();
  void StopCommand();
  void SaveWindowSize();

  const WindowOptions options_;
  const Language language_;
  UiCallBridge bridge_;
  QtUiPort port_;
  CommandWorker worker_;
  std::unique_ptr<CommandProgress> progress_;
  QtDocumentDisplay* documentView_ = nullptr;
  std::unique_ptr<Session> session_;
  LayoutManager aboutLayout_;
  LayoutManager exitLayout_;
  QPushButton* openButton_ = nullptr;
  QPushButton* keyButton_ = nullptr;
  QPushButton* showButton_ = nullptr;
  QPushButton* checkButton_ = nullptr;
  QPushButton* exportButton_ = nullptr;
  QPushButton* aboutButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  int viewTop_ = 0;
  bool closing_ = false;
};

}  // namespace kv::gui

#pragma once
// Runs one command at a time on a thread of its own, so the window keeps
// painting while the command works and waits for dialogs.
#include <QObject>
#include <QPointer>

#include <functional>
#include <thread>

namespace kv::gui {

class CommandWorker {
 public:
  // `finished` calls run in the thread of `uiContext`.
  explicit CommandWorker(QObject* uiContext) : context_(uiContext) {}
  ~CommandWorker() { Wait(); }
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  // Starts `command` unless one is running; `finished` follows on the
  // user-interface thread once it returned. False when busy.
  bool Start(std::function<void()> command, std::function<void()> finished);
  bool running() const { return running_; }
  // Blocks until the running command has returned (its `finished` is then
  // dropped unless the event loop runs again).
  void Wait();

 private:
  QPointer<QObject> context_;
  std::thread thread_;
  bool running_ = false;  // read and written on the user-interface thread only
};

}  // namespace kv::gui

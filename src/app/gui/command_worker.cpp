/*
 * Runs one command at a time on a single std::thread. running_ changes only on the user-interface
 * thread, in Start, in Wait and in the queued completion call. That call clears running_, joins
 * the thread and then calls finished.
 */
#include "app/gui/command_worker.h"

namespace kv::gui {

bool CommandWorker::Start(std::function<void()> command, std::function<void()> finished) {
  if (running_) return false;
  if (thread_.joinable()) thread_.join();  // the last one has returned already
  running_ = true;
  QPointer<QObject> context = context_;
  thread_ = std::thread([this, context, command = std::move(command),
                         finished = std::move(finished)]() mutable {
    command();
    if (context) {
      QMetaObject::invokeMethod(
          context.data(),
          [this, finished = std::move(finished)] {
            running_ = false;
            if (thread_.joinable()) thread_.join();
            finished();
          },
          Qt::QueuedConnection);
    }
  });
  return true;
}

void CommandWorker::Wait() {
  if (thread_.joinable()) thread_.join();
  running_ = false;
}

}  // namespace kv::gui

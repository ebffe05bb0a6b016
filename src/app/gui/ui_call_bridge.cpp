/*
 * Carries work from any thread onto the thread of the context object given at construction,
 * through a queued invocation. The shut flag lives in a shared State, so each queued lambda holds
 * its own reference and checks the flag when its turn comes. After Shut, Dispatch refuses new work
 * and pending work is skipped.
 */
#include "app/gui/ui_call_bridge.h"

namespace kv::gui {

// The user-interface thread is the context's thread at construction.
UiCallBridge::UiCallBridge(QObject* uiContext) : context_(uiContext), uiThread_(uiContext->thread()) {}

bool UiCallBridge::OnUiThread() const { return QThread::currentThread() == uiThread_; }

bool UiCallBridge::isShut() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->shut;
}

void UiCallBridge::Shut() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->shut = true;
  state_->changed.notify_all();
}

bool UiCallBridge::Dispatch(std::function<void()> work) {
  QObject* context = context_.data();
  // Refuses work when the context is gone (data() is null) or the bridge is shut.
  if (context == nullptr || isShut()) return false;
  // This copy keeps State alive for the queued lambda.
  std::shared_ptr<State> state = state_;
  // Work queued before the bridge was shut is dropped when its turn comes.
  QMetaObject::invokeMethod(
      context,
      [state, work = std::move(work)] {
        {
          std::lock_guard<std::mutex> lock(state->mutex);
          if (state->shut) return;
        }
        work();
      },
      Qt::QueuedConnection);
  return true;
}

void UiCallBridge::Post(std::function<void()> work) {
  if (OnUiThread()) {
    // On the user-interface thread the work runs at once instead of being queued.
    if (!isShut()) work();
    return;
  }
  Dispatch(std::move(work));
}

}  // namespace kv::gui

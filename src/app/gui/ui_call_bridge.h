#pragma once
// Carries calls from a command's worker thread to the user-interface thread.
// A call either waits for its answer (a dialog the user closes some time
// later, while the window goes on painting) or just runs there in order.
// When the window closes, Shut() answers every waiting and later call with
// its fallback at once, so a worker never waits for a dialog that is gone.
#include <QObject>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kv::gui {

class UiCallBridge {
 public:
  template <typename T>
  using Reply = std::function<void(T)>;

  // Calls run in the thread of `uiContext` and are dropped once it is gone.
  explicit UiCallBridge(QObject* uiContext);
  ~UiCallBridge() { Shut(); }
  UiCallBridge(const UiCallBridge&) = delete;
  UiCallBridge& operator=(const UiCallBridge&) = delete;

  // Runs `start` on the user-interface thread and waits until it (or a
  // dialog it opened) hands its answer to the reply; only the first answer
  // counts. `fallback` when the bridge is shut before the answer comes. On the
  // user-interface thread itself nothing can wait: the answer must come
  // within `start`, else the fallback holds.
  template <typename T>
  T Ask(std::function<void(Reply<T>)> start, T fallback) {
    auto answer = std::make_shared<std::optional<T>>();
    std::shared_ptr<State> state = state_;
    Reply<T> reply = [state, answer](T value) {
      std::lock_guard<std::mutex> lock(state->mutex);
      if (!answer->has_value()) *answer = std::move(value);
      state->changed.notify_all();
    };
    if (OnUiThread()) {
      if (isShut()) return fallback;
      start(reply);
    } else {
      if (!Dispatch([start, reply] { start(reply); })) return fallback;
      std::unique_lock<std::mutex> lock(state->mutex);
      state->changed.wait(lock, [&] { return answer->has_value() || state->shut; });
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    // Apart, so that an answer that cannot be copied (a password) is moved.
    if (answer->has_value()) return std::move(**answer);
    return fallback;
  }

  // Runs `work` on the user-interface thread after everything dispatched
  // before it, without waiting; at once when called there.
  void Post(std::function<void()> work);

  void Shut();
  bool isShut() const;
  bool OnUiThread() const;

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool shut = false;
  };

  // Queues `work` for the user-interface thread; false when shut.
  bool Dispatch(std::function<void()> work);

  std::shared_ptr<State> state_ = std::make_shared<State>();
  QPointer<QObject> context_;
  QThread* uiThread_;
};

}  // namespace kv::gui

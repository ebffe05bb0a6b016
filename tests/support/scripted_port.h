#pragma once
// A user-interface port for tests: it records everything a command shows and
// answers the dialogs from queues the test fills beforehand. An empty queue
// answers Cancel (key dialog, folder picker, file dialog, on-screen pad) or
// Next (viewing dialog).
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui_port.h"

namespace kv::test {

class ScriptedPort : public UiPort {
 public:
  struct KeyDialogCall {
    std::string path;
    std::string password;
  };
  // A key dialog answer as a test writes it; the port hands it on in the
  // program's secret holder.
  struct KeyAnswer {
    bool accepted = false;
    std::string path;
    std::string password;
  };
  struct FolderCall {
    std::string prompt;
    std::string preset;
  };

  // Answers, taken from the front.
  std::deque<KeyAnswer> keyAnswers;
  std::deque<std::pair<FolderAnswer, std::string>> folderAnswers;
  std::deque<ViewResult> viewAnswers;
  std::deque<std::optional<std::string>> documentAnswers;
  std::deque<PadCaptureAnswer> padAnswers;
  // Whether the port says it shows an on-screen pad.
  bool screenPad = true;
  // Run while the port answers, as the window may change the session then.
  std::function<void()> duringFolderPick;
  std::function<void(int done, int total)> duringProgress;

  // What the command did, in order.
  std::vector<UiMessage> messages;
  std::vector<KeyDialogCall> keyDialogs;
  std::vector<FolderCall> folderPicks;
  std::vector<SignatureView> views;
  std::vector<std::string> documentPicks;
  std::vector<std::pair<int, int>> progress;
  std::vector<PadCaptureRequest> padRequests;

  void ShowMessage(const UiMessage& message) override { messages.push_back(message); }

  KeyDialogAnswer RunKeyDialog(const std::string& path, const SecretText& password) override {
    keyDialogs.push_back({path, std::string(password.view())});
    KeyAnswer answer = Take(keyAnswers, KeyAnswer{});
    return {answer.accepted, answer.path, SecretText(answer.password)};
  }

  FolderAnswer PickFolder(const std::string& prompt, std::string& folder) override {
    folderPicks.push_back({prompt, folder});
    if (duringFolderPick) duringFolderPick();
    auto answer = Take(folderAnswers, {FolderAnswer::Cancel, folder});
    if (answer.first == FolderAnswer::Ok) folder = answer.second;
    return answer.first;
  }

  ViewResult ShowSignature(const SignatureView& view) override {
    views.push_back(view);
    return Take(viewAnswers, ViewResult::Next);
  }

  std::optional<std::string> PickDocument(const std::string& initialFolder) override {
    documentPicks.push_back(initialFolder);
    return Take(documentAnswers, std::optional<std::string>{});
  }

  void ReportProgress(int done, int total) override { progress.emplace_back(done, total); }
  // With stopAfterReports set, the report of that number and every later one
  // answers as a Cancel beside the progress would.
  bool Progress(int done, int total) override {
    ReportProgress(done, total);
    if (duringProgress) duringProgress(done, total);
    return stopAfterReports < 0 || static_cast<int>(progress.size()) < stopAfterReports;
  }
  int stopAfterReports = -1;

  bool OffersScreenPad() const override { return screenPad; }
  PadCaptureAnswer CaptureOnScreenPad(const PadCaptureRequest& request) override {
    padRequests.push_back(request);
    return Take(padAnswers, PadCaptureAnswer{PadCaptureAnswer::Result::Cancelled, {}, {}});
  }

  // The string ids of the messages shown so far (0 for texts from outside the table).
  std::vector<int> MessageIds() const {
    std::vector<int> ids;
    for (const auto& m : messages) ids.push_back(ToInt(m.id));
    return ids;
  }

 private:
  template <typename T>
  static T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
  }
};

}  // namespace kv::test

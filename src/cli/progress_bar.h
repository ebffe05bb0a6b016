#pragma once
// The batch's progress on standard error, one line redrawn in place, for a
// person watching a terminal.
#include <chrono>
#include <string>

namespace kv::cli {

struct BatchProgress {
  int done = 0;
  int total = 0;
  int failed = 0;
  double elapsedSeconds = 0;
};

// "[#####.....] 12/40 documents, 1 failed, 3.2/s, 0:09 left": the rate and the
// time left once a document is done.
std::string ProgressLine(const BatchProgress& progress);

class ProgressBar {
 public:
  // Draws nothing unless `enabled` (standard error is a terminal).
  explicit ProgressBar(bool enabled);
  void Show(int done, int total, int failed);
  // Clears the line, so that other text can be printed.
  void Clear();
  bool enabled() const { return enabled_; }

 private:
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace kv::cli

/*
 * Draws the batch progress as one line on standard error: Show measures the time since
 * construction, formats it through ProgressLine and marks the line as shown, so that Clear erases
 * it only after something was drawn.
 */
#include "cli/progress_bar.h"

#include <cmath>
#include <cstdio>

#include "cli/document_output.h"

namespace kv::cli {
namespace {

constexpr int kBarWidth = 20;

std::string Duration(double seconds) {
  long long s = std::llround(seconds);
  if (s >= 3600) return Printf("%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return Printf("%lld:%02lld", s / 60, s % 60);
}

}  // namespace

std::string ProgressLine(const BatchProgress& p) {
  // 12 of 40 done fills 12*20/40 = 6 of the 20 cells; with no total the bar stays empty rather
  // than dividing by zero.
  int filled = p.total > 0 ? p.done * kBarWidth / p.total : 0;
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
                     Printf("%d/%d documents, %d failed", p.done, p.total, p.failed);
  if (p.done > 0 && p.elapsedSeconds > 0) {
    double rate = p.done / p.elapsedSeconds;
    // 28 documents left at 3.2/s is 8.75 seconds, which Duration rounds and prints as 0:09.
    line += Printf(", %.1f/s, %s left", rate, Duration((p.total - p.done) / rate).c_str());
  }
  return line;
}

ProgressBar::ProgressBar(bool enabled) : enabled_(enabled) {}

void ProgressBar::Show(int done, int total, int failed) {
  if (!enabled_) return;
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  // \033[K clears what a longer line before left behind.
  std::fprintf(stderr, "\r%s\033[K", ProgressLine({done, total, failed, elapsed.count()}).c_str());
  std::fflush(stderr);
  shown_ = true;
}

void ProgressBar::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace kv::cli

#include "view/signature_replay.h"

#include <algorithm>
#include <chrono>

namespace kv {

std::int64_t SteadyReplayClock::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::vector<std::uint64_t> ReplayTimes(std::span<const BiometricPoint> points) {
  std::vector<std::uint64_t> times;
  times.reserve(points.size());
  std::uint64_t at = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) {
      // Read as signed: a stamp a little below the one before is a step back,
      // not a wrap of four billion milliseconds.
      const auto step = static_cast<std::int32_t>(points[i].t - points[i - 1].t);
      if (step > 0) at += std::min(static_cast<std::uint32_t>(step), kLongestReplayPause);
    }
    times.push_back(at);
  }
  return times;
}

void SignatureReplay::Start(std::span<const BiometricPoint> points, std::int64_t nowMs) {
  times_ = ReplayTimes(points);
  start_ = nowMs;
  running_ = true;
}

void SignatureReplay::Stop() {
  running_ = false;
}

std::size_t SignatureReplay::PointsDue(std::int64_t nowMs) const {
  if (!running_) return static_cast<std::size_t>(-1);
  if (nowMs < start_) return 0;  // a clock set back: nothing has come yet
  const auto elapsed = static_cast<std::uint64_t>(nowMs - start_);
  return static_cast<std::size_t>(std::upper_bound(times_.begin(), times_.end(), elapsed) - times_.begin());
}

bool SignatureReplay::Running(std::int64_t nowMs) const {
  return running_ && PointsDue(nowMs) < times_.size();
}

}  // namespace kv

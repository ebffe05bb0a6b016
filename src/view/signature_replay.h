#pragma once
// The writing replayed in the time it took: which points are due at a given
// moment, on a clock that tests can set.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "biometric/raw_data.h"

namespace kv {

class ReplayClock {
 public:
  virtual ~ReplayClock() = default;
  // Milliseconds on a clock that does not jump with the wall time.
  virtual std::int64_t NowMs() const = 0;
};

class SteadyReplayClock : public ReplayClock {
 public:
  std::int64_t NowMs() const override;
};

// A pause longer than this (the pen resting, or time stamps that jump by
// hours) is replayed this long, so a replay always ends soon.
inline constexpr std::uint32_t kLongestReplayPause = 1500;

// When each point is drawn, in ms after the replay started: the time steps of
// the record, a step that runs backwards counting as none and a long one as
// kLongestReplayPause. Never decreasing; the first point comes at 0.
std::vector<std::uint64_t> ReplayTimes(std::span<const BiometricPoint> points);

class SignatureReplay {
 public:
  void Start(std::span<const BiometricPoint> points, std::int64_t nowMs);
  // Ends the replay at once: everything is due.
  void Stop();

  // How many of the points (from the first) to draw at `nowMs`; every point
  // (SIZE_MAX) when no replay runs.
  std::size_t PointsDue(std::int64_t nowMs) const;
  // A replay is running and has points still to come at `nowMs`.
  bool Running(std::int64_t nowMs) const;

 private:
  std::vector<std::uint64_t> times_;
  std::int64_t start_ = 0;
  bool running_ = false;
};

}  // namespace kv

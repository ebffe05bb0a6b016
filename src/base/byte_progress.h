#pragma once
// How far long work over bytes got (hashing a document, writing one), told
// to whoever started it, who may answer that it should stop.
#include <algorithm>
#include <cstdint>
#include <functional>

namespace kv {

// Bytes done of the total; false asks the work to stop.
using ByteProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Reports at most once a step (and at the start and the end), so that a
// report costs nothing against the work between two of them.
class ByteProgressMeter {
 public:
  static constexpr std::uint64_t kStep = 1u << 20;

  ByteProgressMeter() = default;
  ByteProgressMeter(ByteProgress progress, std::uint64_t total)
      : progress_(std::move(progress)), total_(total) {}

  // Starts the count again at 0 of `total` (another pass over the bytes).
  void Restart(std::uint64_t total) {
    total_ = total;
    nextReport_ = 0;
    counted_ = 0;
  }

  // `done` bytes are done; false once the answer was to stop (and ever after).
  bool Reached(std::uint64_t done) {
    if (stopped_) return false;
    if (!progress_ || (done < nextReport_ && done < total_)) return true;
    nextReport_ = (done / kStep + 1) * kStep;
    if (!progress_(done, total_)) stopped_ = true;
    return !stopped_;
  }

  // `bytes` more are done, counted on from the last Advance. Work that goes
  // over some bytes twice counts them twice, never past the total.
  bool Advance(std::uint64_t bytes) {
    counted_ = std::min(counted_ + bytes, total_);
    return Reached(counted_);
  }

  bool stopped() const { return stopped_; }

 private:
  ByteProgress progress_;
  std::uint64_t total_ = 0;
  std::uint64_t nextReport_ = 0;
  std::uint64_t counted_ = 0;
  bool stopped_ = false;
};

}  // namespace kv

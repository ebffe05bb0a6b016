#pragma once
// Bounds and defaults of the batch options.

namespace kv::cli {

inline constexpr int kMaxJobs = 256;
// --isolate: how long one document may take, and how much memory its
// process may have, unless the options say otherwise.
inline constexpr double kDefaultTimeLimitSeconds = 300;
inline constexpr long long kDefaultMemoryLimitMegabytes = 2048;
inline constexpr double kMaxTimeLimitSeconds = 7 * 24 * 3600;
inline constexpr long long kMaxMemoryLimitMegabytes = 1LL << 24;

}  // namespace kv::cli

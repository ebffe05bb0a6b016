#pragma once
// One document in a process of its own (--isolate): a library that crashes,
// hangs or runs out of memory on it takes only that process down.
#include <optional>
#include <string>
#include <vector>

namespace kv::cli {

struct IsolationLimits {
  double seconds = 0;         // wall-clock time the process may take
  long long megabytes = 0;    // address space it may have; 0 for no limit
};

struct IsolatedRun {
  // The process's exit status when it ended by itself with one of the
  // tool's statuses (0, 1, 2); else `failure` says how it ended.
  int status = 0;
  std::string failure;
  std::string out;
  std::string err;
};

// Runs this same program with `args` (the command and its options for one
// document), `input` on its standard input, under `limits`.
IsolatedRun RunIsolated(const std::vector<std::string>& args, const std::string& input,
                        const IsolationLimits& limits);

}  // namespace kv::cli

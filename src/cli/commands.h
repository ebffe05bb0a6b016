#pragma once
// The tool's commands, each on its own session. They return the exit
// status: 0 done without an error or warning, 1 done with one (or stopped for
// want of a key), 2 a document that cannot be opened.
#include "cli/options.h"

namespace kv::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblem = 1;
inline constexpr int kExitUsage = 2;

int RunShow(const Options& options, const std::optional<std::string>& password);
int RunExport(const Options& options, const std::optional<std::string>& password);
int RunRender(const Options& options, const std::optional<std::string>& password);
int RunCheck(const Options& options);

}  // namespace kv::cli

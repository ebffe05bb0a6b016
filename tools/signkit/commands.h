#pragma once
// The kit's commands; each returns the process exit status.
#include <string>
#include <vector>

namespace kv::signkit {

using Args = std::vector<std::string>;

int RunKeygen(const Args& args);
int RunPdf(const Args& args);
int RunTiff(const Args& args);
int RunRecord(const Args& args);
int RunContainer(const Args& args);
int RunDemo(const Args& args);
// Prints a record file as a record description (strokeData).
int RunInspect(const Args& args);

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

}  // namespace kv::signkit

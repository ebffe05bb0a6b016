#pragma once
// Runs the built keldravista-cli as a user would, and reads its JSON.
#include <gtest/gtest.h>

#include <string>

#include "kitlib/json_text.h"
#include "support/kit_documents.h"
#include "support/test_files.h"
#include "support/build_paths.h"

namespace kv::test {

struct CliRun {
  int status = -1;  // -1 also when the tool died of a signal
  std::string out;
  std::string err;
};

// Shell commands that cap the tool's memory at 4 GB, so that a tool gone
// wrong fails the test instead of the machine. AddressSanitizer reserves far
// more address space than that, so a sanitized build runs without the cap.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr const char* kMemoryCap = "";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr const char* kMemoryCap = "";
#else
inline constexpr const char* kMemoryCap = "ulimit -v 4000000;";
#endif
#else
inline constexpr const char* kMemoryCap = "ulimit -v 4000000;";
#endif

struct CliSetup {
  // The settings folder; a private one when empty, so the user's own
  // settings never count.
  std::string config;
  // Shell commands run first, such as "umask 002;".
  std::string before;
  // Kills the tool after this long (0: never), so a hang fails the test.
  int timeoutSeconds = 0;
};

// Runs the tool under a German locale that it must not follow: it always
// speaks English. `args` may end with shell redirections of standard output.
inline CliRun Cli(const std::string& args, const CliSetup& setup) {
  TempDir dir;
  CliRun run;
  std::string timeout =
      setup.timeoutSeconds > 0 ? "timeout -s KILL " + std::to_string(setup.timeoutSeconds) + " " : "";
  // stdin from /dev/null: no terminal, so no password prompt.
  run.status = Run(setup.before + " LC_ALL=de_DE.UTF-8 XDG_CONFIG_HOME=" +
                       Quote(setup.config.empty() ? dir.path().string() : setup.config) + " " +
                       timeout + Quote(kv::test::BinDir() + "/keldravista-cli") + " " + args +
                       " </dev/null 2>" + Quote(dir / "err"),
                   &run.out);
  run.err = std::string(AsText(ReadFile(dir / "err")));
  return run;
}

inline CliRun Cli(const std::string& args, const std::string& config = "") {
  return Cli(args, CliSetup{config, "", 0});
}

// The tool's output, which must be strictly valid JSON.
inline kitjson::Json ReadOutput(const std::string& text) {
  std::string error;
  auto value = kitjson::ParseJsonText(text, &error);
  EXPECT_TRUE(value.has_value()) << "not valid JSON (" << error << "):\n" << text;
  return value.value_or(kitjson::Json{});
}

}  // namespace kv::test

#pragma once
// Runs the built keldravista-cli as a user would, and reads its JSON.
#include <gtest/gtest.h>

#include <string>

#include "base/json_reader.h"
#include "support/kit_documents.h"
#include "support/test_files.h"

namespace kv::test {

struct CliRun {
  int status = -1;  // -1 also when the tool died of a signal
  std::string out;
  std::string err;
};

// Runs the tool with its settings in `config` (a private folder when none
// is given, so the user's own settings never count), under a German locale
// that it must not follow: it always speaks English. `args` may end with
// shell redirections of standard output.
inline CliRun Cli(const std::string& args, const std::string& config = "") {
  TempDir dir;
  CliRun run;
  // stdin from /dev/null: no terminal, so no password prompt.
  run.status = Run("LC_ALL=de_DE.UTF-8 XDG_CONFIG_HOME=" +
                       KitQuote(config.empty() ? dir.path().string() : config) + " " +
                       KitQuote(std::string(KV_BIN_DIR) + "/keldravista-cli") + " " + args +
                       " </dev/null 2>" + KitQuote(dir / "err"),
                   &run.out);
  run.err = std::string(AsText(ReadFile(dir / "err")));
  return run;
}

// The tool's output, which must be strictly valid JSON.
inline Json ReadOutput(const std::string& text) {
  std::string error;
  auto value = ParseJson(text, &error);
  EXPECT_TRUE(value.has_value()) << "not valid JSON (" << error << "):\n" << text;
  return value.value_or(Json{});
}

}  // namespace kv::test

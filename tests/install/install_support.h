#pragma once
// The installed Keldravista: the build installed into a temporary prefix,
// the files it must hold, and the programs' own help texts to hold the
// manual pages and the completions to.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "signkit/kit_harness.h"
#include "support/test_files.h"

namespace kv::installtest {

using test::Quote;
using kittest::RunResult;
using kittest::Shell;

inline const std::string kAppId = "com.valdrone.Keldravista";
inline const std::vector<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};

inline std::vector<std::string> Programs() {
  std::vector<std::string> programs = {"keldravista-cli", "signkit"};
  if (KV_HAVE_GUI) programs.insert(programs.begin(), "keldravista");
  return programs;
}

// Every file an install puts under the prefix, relative to it.
inline std::vector<std::string> ExpectedFiles() {
  std::vector<std::string> files;
  for (const std::string& program : Programs()) files.push_back("bin/" + program);
  files.push_back("share/applications/" + kAppId + ".desktop");
  files.push_back("share/metainfo/" + kAppId + ".metainfo.xml");
  files.push_back("share/icons/hicolor/scalable/apps/keldravista.svg");
  for (int n : kIconSizes) {
    std::string size = std::to_string(n) + "x" + std::to_string(n);
    files.push_back("share/icons/hicolor/" + size + "/apps/keldravista.png");
  }
  for (const char* page : {"keldravista-cli.1.gz", "signkit.1.gz"}) files.push_back(std::string("share/man/man1/") + page);
  for (const char* program : {"keldravista-cli", "signkit"})
    files.push_back(std::string("share/bash-completion/completions/") + program);
  files.push_back("share/doc/keldravista/README.md");
  files.push_back("share/doc/keldravista/signkit.md");
  return files;
}

// The build installed with `cmake --install` into a prefix of its own.
class Installation {
 public:
  Installation() {
    RunResult r = Shell(Quote(KV_CMAKE) + " --install " + Quote(KV_BUILD_DIR) + " --prefix " + Quote(prefix()));
    EXPECT_EQ(r.status, 0) << r.output;
  }
  std::string prefix() const { return dir_.path().string(); }
  std::string operator/(const std::string& relative) const { return prefix() + "/" + relative; }

 private:
  test::TempDir dir_;
};

inline std::string ReadText(const std::string& path) { return std::string(AsText(test::ReadFile(path))); }

// The long options (--name) that a text names.
inline std::set<std::string> LongOptionsIn(const std::string& text) {
  static const std::regex option("--[a-z][a-z0-9-]*");
  std::set<std::string> options;
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) options.insert(it->str());
  return options;
}

// keldravista-cli's commands, from its --help: the word after the program's
// name on each usage line.
inline std::vector<std::string> CliCommands(const std::string& help) {
  static const std::regex usage(R"(^  keldravista-cli +([a-z]+) )", std::regex::multiline);
  std::vector<std::string> commands;
  for (std::sregex_iterator it(help.begin(), help.end(), usage), end; it != end; ++it) commands.push_back((*it)[1]);
  return commands;
}

// signkit's commands with the options its --help lists for each: a command's
// block is its line and the deeper-indented lines below it; "record options"
// stands for the options of `record`.
inline std::map<std::string, std::set<std::string>> SignkitCommands(const std::string& help) {
  static const std::regex commandLine(R"(^  ([a-z]+) +(.*)$)");
  std::map<std::string, std::set<std::string>> commands;
  std::map<std::string, bool> takesRecordOptions;
  std::string current;
  std::size_t start = 0;
  while (start < help.size()) {
    std::size_t end = help.find('\n', start);
    if (end == std::string::npos) end = help.size();
    std::string line = help.substr(start, end - start);
    start = end + 1;
    std::smatch m;
    if (std::regex_match(line, m, commandLine)) {
      current = m[1];
      commands[current] = LongOptionsIn(m[2]);
    } else if (!current.empty() && line.rfind("            ", 0) == 0) {
      for (const std::string& o : LongOptionsIn(line)) commands[current].insert(o);
    } else {
      current.clear();
      continue;
    }
    if (line.find("record options") != std::string::npos) takesRecordOptions[current] = true;
  }
  for (const auto& [command, takes] : takesRecordOptions)
    if (takes) commands[command].insert(commands["record"].begin(), commands["record"].end());
  return commands;
}

}  // namespace kv::installtest

/*
 * Checks how the command line yields the document argument, and how ProfileSettings reads and
 * writes single values of its INI file. The last non-empty argument wins, with one leading dash
 * stripped. A write keeps the other groups, and the settings path is built under XDG_CONFIG_HOME.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/settings.h"
#include "base/ini_file.h"

namespace kv {
namespace {

TEST(CommandLine, LastNonEmptyParameterWinsAndFlagsLoseTheirDash) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> document;
  } cases[] = {
      {{"a.pdf", "-log"}, "log"},
      {{"", "a.pdf"}, "a.pdf"},
      {{"a.pdf", ""}, "a.pdf"},
      {{"/abs/doc.pdf"}, "/abs/doc.pdf"},  // a slash is no flag here
      {{}, std::nullopt},
      {{"-"}, std::nullopt},  // a bare dash leaves nothing
  };
  for (const auto& c : cases) {
    CCustomCommandLineInfo info;
    info.ParseArguments(c.args);
    EXPECT_EQ(info.documentArgument(), c.document);
  }
}

TEST(ProfileSettings, WritesOneValueAndKeepsTheOthers) {
  // The directory name carries the process id and is removed before and after use.
  auto dir = std::filesystem::temp_directory_path() / ("kv-settings-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string path = (dir / "Valdrone/Keldravista/8.0.ini").string();
  ProfileSettings settings(path);
  // Before the file exists, a read returns the given fallback.
  EXPECT_EQ(settings.ReadString("Keyfile", "fallback"), "fallback");  // no file yet

  std::filesystem::create_directories(dir / "Valdrone/Keldravista");
  std::ofstream(path) << "[FormatKeys]\nPointKey=00\n";
  ASSERT_TRUE(settings.WriteString("Keyfile", "/keys/op\nerator.p12"));
  ASSERT_TRUE(settings.WriteInt("ShowStats", 0));
  // The written line break reads back as a space.
  EXPECT_EQ(settings.ReadString("Keyfile"), "/keys/op erator.p12");
  EXPECT_EQ(settings.ReadString("ShowStats"), "0");
  EXPECT_EQ(IniFile::Load(path)->Get("FormatKeys", "PointKey"), "00");
  std::filesystem::remove_all(dir);
}

TEST(ProfileSettings, PathFollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(UserSettingsPath(), "/tmp/xdg-test/Valdrone/Keldravista/8.0.ini");
  // Restores or unsets the variable so later tests see the original environment.
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace kv

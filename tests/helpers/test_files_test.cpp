// The shared test helpers that other tests trust: quoting must hand the shell
// any path whole, and a temporary folder must leave nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace kv::test {
namespace {

TEST(Quote, TheShellGetsBackEveryTextWhole) {
  const std::string cases[] = {
      "",
      "plain",
      "two words",
      "it's",
      "''",
      "'",
      "end'",
      "$HOME and `id` and $(id)",
      "back\\slash \"double\"",
      "semi;colon|pipe&amp>out<in",
      "*?[glob]",
      "line\nbreak",
      "-n",
  };
  for (const std::string& text : cases) {
    std::string out;
    // printf gets a fixed '%s' format, so the output matches only if the quoted text arrived as a
    // single argument; "two words" split in two would print "twowords".
    EXPECT_EQ(test::Run("printf '%s' " + Quote(text), &out), 0) << text;
    EXPECT_EQ(out, text);
  }
}

TEST(TempDir, EachIsNewAndGoesWithEverythingInIt) {
  std::filesystem::path kept;
  {
    TempDir one, two;
    // The path is copied out so that it can still be checked after both folders' destructors have
    // run at the closing brace.
    kept = one.path();
    ASSERT_TRUE(std::filesystem::is_directory(one.path()));
    EXPECT_NE(one.path(), two.path());
    EXPECT_EQ(one / "a.txt", (one.path() / "a.txt").string());
    std::filesystem::create_directories(one.path() / "inner" / "deeper");
    WriteFile(one / "inner/deeper/file.bin", std::string_view("data"));
    EXPECT_EQ(ReadFile(one / "inner/deeper/file.bin"), ToBytes("data"));
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
  // Each call hands back the same object, so the folder is shared for the whole process.
  EXPECT_EQ(&ProcessTempDir(), &ProcessTempDir());
  EXPECT_TRUE(std::filesystem::is_directory(ProcessTempDir().path()));
}

TEST(FromHex, EitherCaseAndAnOddDigitIgnored) {
  EXPECT_EQ(FromHex("00ff7Fa0"), (Bytes{0x00, 0xff, 0x7f, 0xa0}));
  // "abc" gives only 0xab: the unpaired trailing "c" is dropped.
  EXPECT_EQ(FromHex("abc"), (Bytes{0xab}));
  EXPECT_TRUE(FromHex("").empty());
}

}  // namespace
}  // namespace kv::test

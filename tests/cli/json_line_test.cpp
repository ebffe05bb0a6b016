#include <gtest/gtest.h>

#include <string>

#include "cli/json_line.h"
#include "support/test_files.h"

namespace kv::cli {
namespace {

using Ordered = nlohmann::ordered_json;

TEST(JsonLine, TextsAreEscapedAndRepairedByteForByte) {
  struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"plain text", R"("plain text")"},
      {"say \"hi\"\\now", R"("say \"hi\"\\now")"},
      {"\n\r\t", R"("\n\r\t")"},
      {std::string("\0\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
      // The short forms \b and \f are never written, and DEL is escaped too.
      {"\b\f\x7f", R"("\u0008\u000c\u007f")"},
      {"a\\b\\f", R"("a\\b\\f")"},  // a backslash before b or f stays a backslash
      {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
      // One U+FFFD per byte that starts no valid character.
      {"a\xff" "b", "\"a\xef\xbf\xbd" "b\""},
      {"\xe2\x82", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                  // cut short
      {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                  // overlong
      {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a surrogate
      {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // above U+10FFFF
      {"\x80" "a", "\"\xef\xbf\xbd" "a\""},
      {"x, y: z", R"("x, y: z")"},  // separators inside a text are not spaced
  };
  for (const auto& c : cases) EXPECT_EQ(JsonLine(Ordered(c.text)), c.json) << c.text;
}

TEST(JsonLine, MembersKeepTheirOrderOnOneSpacedLine) {
  Ordered value = {{"document", "a.pdf"},
                   {"written", 3},
                   {"big", std::int64_t{-9007199254740993}},
                   {"files", {"x", "y\xff"}},
                   {"none", nullptr},
                   {"ok", true},
                   {"empty", Ordered::array()},
                   {"nested", {{"z", false}, {"a", Ordered::object()}}}};
  EXPECT_EQ(JsonLine(value),
            "{\"document\": \"a.pdf\", \"written\": 3, \"big\": -9007199254740993, "
            "\"files\": [\"x\", \"y\xef\xbf\xbd\"], \"none\": null, \"ok\": true, \"empty\": [], "
            "\"nested\": {\"z\": false, \"a\": {}}}");
}

// A parser nobody here wrote reads the same values back.
TEST(JsonLine, PythonReadsTheTextsBack) {
  test::TempDir dir;
  Ordered value = {{"t", std::string("q\"\\\b\f\x7f\x01\n\xc3\xa9\xff", 11)}, {"n", {1, nullptr, false}}};
  test::WriteFile(dir / "line.json", JsonLine(value));
  std::string out;
  ASSERT_EQ(test::Run("python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1], encoding=\"utf-8\"))))' " +
                          (dir / "line.json"),
                      &out),
            0);
  EXPECT_EQ(out, R"({"t": "q\"\\\b\f\u007f\u0001\n\u00e9\ufffd", "n": [1, null, false]})" "\n");
}

}  // namespace
}  // namespace kv::cli

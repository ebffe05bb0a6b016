/*
 * Exercises ParseJson and the Json value it returns. One test reads a full document with every
 * kind of value, a repeated name and escapes. A table pairs malformed texts with the exact message
 * and byte offset that ParseJson must write to its error string. The typed readers Int, Str and
 * Flag return the caller's fallback when a member is missing or of another kind, and a parsed
 * document is copied and then edited with Set.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/json_reader.h"

namespace kv {
namespace {

// Builds depth opening brackets followed by as many closing ones. For example, Nested(3) is
// "[[[]]]", so the nesting limit can be met exactly and also passed by one.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonReader, ReadsValidText) {
  std::string error;
  // Escapes, then the same two characters raw.
  const std::string text = R"("\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00 )" "\xc3\xa9\xf0\x9f\x98\x80\"";
  // A leading blank, a trailing CR LF and the repeated name "a" are all accepted. 2E+3 must read
  // as 2000 and 1e-2 as 0.01.
  auto doc = ParseJson(" {\"a\": [0, -0.5, 2E+3, 1e-2, true, false, null, \"x\"], \"a\": 7,\n"
                       "  \"s\": " + text + ",\n  \"o\": {}, \"e\": []}\r\n",
                       &error);
  ASSERT_TRUE(doc) << error;
  ASSERT_TRUE(doc->IsObject());
  // names() keeps document order and keeps both copies of "a".
  EXPECT_EQ(doc->names(), (std::vector<std::string>{"a", "a", "s", "o", "e"}));
  const auto& a = (*doc)["a"].items();  // the first of two members of that name
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(a[0].number(), 0);
  EXPECT_EQ(a[1].number(), -0.5);
  EXPECT_EQ(a[2].number(), 2000);
  EXPECT_EQ(a[3].number(), 0.01);
  EXPECT_TRUE(a[4].IsBool() && a[4].boolean());
  EXPECT_TRUE(a[5].IsBool() && !a[5].boolean());
  EXPECT_TRUE(a[6].IsNull());
  EXPECT_EQ(a[7].text(), "x");
  EXPECT_EQ((*doc)["s"].text(), "\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80 \xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_TRUE((*doc)["o"].IsObject());
  EXPECT_TRUE((*doc)["e"].IsArray());
  // Looking up an absent name yields a null value rather than failing.
  EXPECT_TRUE((*doc)["missing"].IsNull());

  // Scalars stand alone, and so does the deepest nesting allowed.
  EXPECT_TRUE(ParseJson("-0"));
  // An escaped NUL stays in the text, so text() is not cut short at the first zero byte.
  EXPECT_EQ(ParseJson("\"\\u0000\"")->text(), std::string(1, '\0'));
  EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth)));
}

TEST(JsonReader, RefusesInvalidTextAndSaysWhere) {
  struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "unexpected end at offset 0"},
      {" [1,", "unexpected end at offset 4"},
      {"\"a\x01\"", "control character in string at offset 2"},
      {"\"a\tb\"", "control character in string at offset 2"},
      {"\"\x80\"", "invalid UTF-8 at offset 1"},
      {"\"\xc3\"", "invalid UTF-8 at offset 1"},      // a lead byte without its follower
      {"\"\xc0\x80\"", "invalid UTF-8 at offset 1"},  // overlong
      {"\"\xed\xa0\x80\"", "invalid UTF-8 at offset 1"},  // an encoded surrogate
      {"\"\xf4\x90\x80\x80\"", "invalid UTF-8 at offset 1"},  // above U+10FFFF
      {"\"\\x\"", "bad escape at offset 3"},
      {"\"\\u12G4\"", "bad \\u escape at offset 6"},
      {"\"\\u12\"", "short \\u escape at offset 3"},
      {"\"\\ud800\"", "unpaired surrogate at offset 7"},
      {"\"\\ud800\\u0041\"", "unpaired surrogate at offset 13"},
      {"\"\\udc00\\ud800\"", "unpaired surrogate at offset 7"},
      {"\"abc", "unterminated string at offset 4"},
      {"{} x", "trailing text at offset 3"},
      {"1 2", "trailing text at offset 2"},
      {"\xef\xbb\xbf{}", "expected a value at offset 0"},  // a byte-order mark
      {"01", "leading zero at offset 1"},
      {"-00.5", "leading zero at offset 2"},
      {"1.", "bad number at offset 2"},
      {"1.e3", "bad number at offset 2"},
      {"1e", "bad number at offset 2"},
      {"1e+", "bad number at offset 3"},
      {".5", "expected a value at offset 0"},
      {"+1", "expected a value at offset 0"},
      {"-", "expected a value at offset 1"},
      {"0x10", "trailing text at offset 1"},
      {"1e999", "number out of range at offset 0"},
      {"[1e999]", "number out of range at offset 1"},
      {"NaN", "expected a value at offset 0"},
      {"tru", "expected a value at offset 0"},
      {"[true false]", "expected , or ] at offset 6"},
      {"[1,]", "expected a value at offset 3"},
      {"{\"a\" 1}", "expected : at offset 5"},
      {"{a: 1}", "expected a member name at offset 1"},
      {"{\"a\": 1,}", "expected a member name at offset 8"},
      {"{\"a\": 1 \"b\": 2}", "expected , or } at offset 8"},
      {"{\"a\": 1", "unterminated object at offset 7"},
      {Nested(kMaxJsonDepth + 1), "nesting too deep at offset 64"},
  };
  // Every refusal must return no document and also set error to exactly the expected message,
  // offset included. Offsets count bytes from the start; for example, " [1," runs out at 4.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseJson(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(JsonReader, TypedReadsFallBackWhenAbsentOrOfAnotherKind) {
  auto doc = ParseJson(R"({"n": 2.5, "big": 1e19, "s": "t", "b": true, "z": null})");
  ASSERT_TRUE(doc);
  // 2.5 comes back as 3, so Int rounds rather than truncates.
  EXPECT_EQ(doc->Int("n", 0), 3);
  // 1e19 exceeds the largest int64 (about 9.22e18), so the fallback is returned.
  EXPECT_EQ(doc->Int("big", -1), -1);  // beyond 64 bits: not wrapped
  EXPECT_EQ(doc->Int("s", -1), -1);
  EXPECT_EQ(doc->Str("s", "-"), "t");
  EXPECT_EQ(doc->Str("n", "-"), "-");
  EXPECT_TRUE(doc->Flag("b", false));
  EXPECT_TRUE(doc->Flag("missing", true));
  EXPECT_TRUE(doc->Has("z"));
  EXPECT_FALSE(doc->Has("missing"));

  // names() grows by only one, so Set on the existing "n" replaces it rather than adding a second
  // entry, while "new" is appended.
  Json built = *doc;
  built.Set("n", Json::MakeNumber(-4));
  built.Set("new", Json::MakeBool(false));
  EXPECT_EQ(built.Int("n", 0), -4);
  EXPECT_TRUE(built.Has("new") && !built.Flag("new", true));
  EXPECT_EQ(built.names().size(), doc->names().size() + 1);
}

}  // namespace
}  // namespace kv

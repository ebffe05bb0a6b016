#include <gtest/gtest.h>

#include <string>

#include "kitlib/json_text.h"

namespace kv::kitjson {
namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, ReadsValidText) {
  std::string error;
  // Escapes, then the same two characters raw.
  const std::string text = R"("\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00 )" "\xc3\xa9\xf0\x9f\x98\x80\"";
  auto doc = ParseJsonText(" {\"a\": [0, -0.5, 2E+3, 1e-2, true, false, null, \"x\"], \"a\": 7,\n"
                       "  \"s\": " + text + ",\n  \"o\": {}, \"e\": []}\r\n",
                       &error);
  ASSERT_TRUE(doc) << error;
  ASSERT_TRUE(doc->is_object());
  std::vector<std::string> names;
  for (const auto& member : doc->items()) names.push_back(member.key());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "s", "o", "e"}));
  const auto& a = Items(Member(*doc, "a"));  // the first of two members of that name
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(Number(a[0]), 0);
  EXPECT_EQ(Number(a[1]), -0.5);
  EXPECT_EQ(Number(a[2]), 2000);
  EXPECT_EQ(Number(a[3]), 0.01);
  EXPECT_TRUE(a[4].is_boolean() && a[4].get<bool>());
  EXPECT_TRUE(a[5].is_boolean() && !a[5].get<bool>());
  EXPECT_TRUE(a[6].is_null());
  EXPECT_EQ(a[7].get<std::string>(), "x");
  EXPECT_EQ(Str(*doc, "s", ""), "\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80 \xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_TRUE(Member(*doc, "o").is_object());
  EXPECT_TRUE(Member(*doc, "e").is_array());
  EXPECT_TRUE(Member(*doc, "missing").is_null());

  // Scalars stand alone, and so does the deepest nesting allowed.
  EXPECT_TRUE(ParseJsonText("-0"));
  EXPECT_EQ(ParseJsonText("\"\\u0000\"")->get<std::string>(), std::string(1, '\0'));
  EXPECT_TRUE(ParseJsonText(Nested(kMaxJsonDepth)));
}

// The library's messages say what was wrong and where; each case names the
// place as its column (or the number, for a value out of range).
TEST(JsonText, RefusesInvalidTextAndSaysWhere) {
  struct {
    std::string text;
    std::string where;
  } cases[] = {
      {"", "column 1:"},
      {" [1,", "column 5:"},
      {"\"a\x01\"", "column 3:"},
      {"\"a\tb\"", "column 3:"},
      {"\"\x80\"", "column 2:"},
      {"\"\xc3\"", "column 3:"},      // a lead byte without its follower
      {"\"\xc0\x80\"", "column 2:"},  // overlong
      {"\"\xed\xa0\x80\"", "column 3:"},  // an encoded surrogate
      {"\"\xf4\x90\x80\x80\"", "column 3:"},  // above U+10FFFF
      {"\"\\x\"", "column 3:"},
      {"\"\\u12G4\"", "column 6:"},
      {"\"\\u12\"", "column 6:"},
      {"\"\\ud800\"", "column 8:"},
      {"\"\\ud800\\u0041\"", "column 13:"},
      {"\"\\udc00\\ud800\"", "column 7:"},
      {"\"abc", "column 5:"},
      {"{} x", "column 4:"},
      {"1 2", "column 3:"},
      {"\xef\xbb\xbf{}", "a byte-order mark at offset 0"},  // a byte-order mark
      {"01", "column 2:"},
      {"-00.5", "column 5:"},
      {"1.", "column 3:"},
      {"1.e3", "column 3:"},
      {"1e", "column 3:"},
      {"1e+", "column 4:"},
      {".5", "column 1:"},
      {"+1", "column 1:"},
      {"-", "column 2:"},
      {"0x10", "column 2:"},
      {"1e999", "number overflow parsing '1e999'"},
      {"[1e999]", "number overflow parsing '1e999'"},
      {"NaN", "column 1:"},
      {"tru", "column 4:"},
      {"[true false]", "column 11:"},
      {"[1,]", "column 4:"},
      {"{\"a\" 1}", "column 6:"},
      {"{a: 1}", "column 2:"},
      {"{\"a\": 1,}", "column 9:"},
      {"{\"a\": 1 \"b\": 2}", "column 11:"},
      {"{\"a\": 1", "column 8:"},
      {Nested(kMaxJsonDepth + 1), "nesting deeper than 64"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseJsonText(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << c.text << ": " << error;
  }
}

TEST(JsonText, TypedReadsFallBackWhenAbsentOrOfAnotherKind) {
  auto doc = ParseJsonText(R"({"n": 2.5, "big": 1e19, "s": "t", "b": true, "z": null})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(Int(*doc, "n", 0), 3);
  EXPECT_EQ(Int(*doc, "big", -1), -1);  // beyond 64 bits: not wrapped
  EXPECT_EQ(Int(*doc, "s", -1), -1);
  EXPECT_EQ(Str(*doc, "s", "-"), "t");
  EXPECT_EQ(Str(*doc, "n", "-"), "-");
  EXPECT_TRUE(Flag(*doc, "b", false));
  EXPECT_TRUE(Flag(*doc, "missing", true));
  EXPECT_TRUE(Has(*doc, "z"));
  EXPECT_FALSE(Has(*doc, "missing"));
  // Members of what is no object are absent, items of what is no array none.
  EXPECT_EQ(Int(Json::array({1}), "n", 7), 7);
  EXPECT_TRUE(Items(Member(*doc, "s")).empty());

  Json built = *doc;
  built["n"] = -4;
  built["new"] = false;
  EXPECT_EQ(Int(built, "n", 0), -4);
  EXPECT_TRUE(Has(built, "new") && !Flag(built, "new", true));
  EXPECT_EQ(built.size(), doc->size() + 1);
}

}  // namespace
}  // namespace kv::kitjson

/*
 * Round-trips valid text between UTF-8 and UTF-16. Broken UTF-16 must become the replacement
 * character, while broken UTF-8 is refused. LeadingInt parses like atoi but clamps to the int32
 * range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "base/leading_int.h"
#include "base/utf.h"

namespace kv {
namespace {

TEST(Utf, ConvertsBothWaysAndMarksBrokenUtf16) {
  struct Case {
    std::u16string utf16;
    std::string utf8;
  } valid[] = {
      {u"", ""},
      {u"A", "A"},
      {u"\u00FC", "\xC3\xBC"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : valid) {
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xD800}}), replacement);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xDC00}, u'A'}), replacement + "A");
  // The first D800 has no low half and is replaced, while the second pairs with DC00 to give
  // U+10000.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xD800}, char16_t{0xD800}, char16_t{0xDC00}}),
            replacement + "\xF0\x90\x80\x80");

  for (const char* bad : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xE2\x82", "\x80", "\xFF", "A\xC3"}) {
    EXPECT_EQ(Utf8ToUtf16(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(Latin1ToUtf16("M\xFC"), u"M\u00FC");
}

TEST(LeadingInt, ReadsLikeAtoiButSaturates) {
  struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"", 0},         {"abc", 0},         {" 42x", 42},          {"\t-7", -7},
      {"+3", 3},       {"- 3", 0},         {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},           {"-2147483648", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
  };
  // Values beyond the range clamp instead of wrapping, so 2147483648 gives INT32_MAX. A sign
  // followed by a blank reads as 0.
  for (const auto& c : cases) EXPECT_EQ(LeadingInt(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace kv

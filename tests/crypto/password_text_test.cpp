#include <gtest/gtest.h>

#include <string>

#include "crypto/password_text.h"

namespace kv {
namespace {

TEST(PasswordText, ConvertsValidTextBothWaysAndRefusesBrokenText) {
  struct {
    std::string utf8;
    std::u16string utf16;
  } valid[] = {
      {"", u""},
      {"pass word", u"pass word"},
      {"J\xC3\xB6rg \xE2\x82\xAC", u"J\u00F6rg \u20AC"},
      {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
  };
  for (const auto& c : valid) {
    auto to = PasswordToUtf16(c.utf8);
    ASSERT_TRUE(to) << c.utf8;
    EXPECT_EQ(std::u16string(to->c_str(), to->size()), c.utf16) << c.utf8;
    auto from = PasswordFromUtf16(c.utf16);
    ASSERT_TRUE(from) << c.utf8;
    EXPECT_EQ(from->view(), c.utf8);
  }
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE2\x82", "\xFF"})
    EXPECT_FALSE(PasswordToUtf16(bad)) << bad;
  for (const std::u16string& bad : {std::u16string{char16_t{0xD800}}, std::u16string{u'a', char16_t{0xDC00}},
                                    std::u16string{char16_t{0xD800}, u'b'}})
    EXPECT_FALSE(PasswordFromUtf16(bad));
}

}  // namespace
}  // namespace kv

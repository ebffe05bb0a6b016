#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/ini_file.h"

namespace kv {
namespace {

TEST(Base64, DecodesAndRejects) {
  struct Case {
    const char* text;
    std::optional<std::string> plain;
  } cases[] = {
      {"", std::string("")},
      {"TWFu", std::string("Man")},
      {"TWE=", std::string("Ma")},
      {"TQ==", std::string("M")},
      {"TW\r\nFu", std::string("Man")},
      {"TQ", std::string("M")},  // missing padding is tolerated
      {"T", std::nullopt},
      {"TQ=x", std::nullopt},
      {"TW!u", std::nullopt},
      {"=TWF", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = DecodeBase64(c.text);
    ASSERT_EQ(got.has_value(), c.plain.has_value()) << c.text;
    if (got) EXPECT_EQ(std::string(got->begin(), got->end()), *c.plain) << c.text;
  }
}

TEST(Base64, RoundTripsEveryLength) {
  Bytes data;
  for (int n = 0; n < 40; ++n) {
    auto back = DecodeBase64(EncodeBase64(data));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, data);
    data.push_back(static_cast<std::uint8_t>(n * 37 + 1));
  }
}

TEST(IniFile, KeepsRawValuesAndRoundTrips) {
  IniFile ini = IniFile::Parse("[Options]\nPadType=5\r\nTP_LCD = \"abc\" \n\n[Other]\nx=1\n");
  EXPECT_EQ(ini.Get("Options", "PadType"), "5");
  EXPECT_EQ(ini.Get("Options", "TP_LCD"), "\"abc\"");
  EXPECT_FALSE(ini.Get("Options", "x").has_value());
  ini.Set("Other", "x", "2");
  ini.Set("New", "k", "v");
  IniFile again = IniFile::Parse(ini.Serialize());
  EXPECT_EQ(again.Get("Other", "x"), "2");
  EXPECT_EQ(again.Get("New", "k"), "v");
}

}  // namespace
}  // namespace kv

/*
 * Tests DecodeBase64's acceptance rules and its round trip with EncodeBase64, agreement with the
 * coreutils base64 tool on several megabytes, and IniFile's keeping of raw values across Set,
 * Serialize and Parse.
 */
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/ini_file.h"
#include "support/test_files.h"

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
      // Blanks anywhere, padding only to close the last group.
      {" TW Fu\t", std::string("Man")},
      {"TQ= =", std::string("M")},
      {"\r\n", std::string("")},
      {"TWE", std::string("Ma")},
      {"TWFuTQ", std::string("ManM")},
      {"TR==", std::string("M")},  // bits left over past the last byte are ignored
      {"TQ=", std::nullopt},
      {"TQ===", std::nullopt},
      {"TWFu=", std::nullopt},
      {"TQ==TQ==", std::nullopt},
      {"TWFuT", std::nullopt},
      {"TW-u", std::nullopt},  // the URL alphabet is another one
      {"TWFu\vTQ", std::nullopt},
      {"==", std::nullopt},
  };
  // Presence is compared with ASSERT first, so a case that wrongly decodes or fails stops before
  // *c.plain or *got is read.
  for (const auto& c : cases) {
    auto got = DecodeBase64(c.text);
    ASSERT_EQ(got.has_value(), c.plain.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(std::string(got->begin(), got->end()), *c.plain) << c.text;
    }
  }
}

TEST(Base64, RoundTripsEveryLength) {
  Bytes data;
  // Lengths 0 to 39 cover every remainder modulo 3 several times; each added byte is n*37+1 cut to
  // eight bits.
  for (int n = 0; n < 40; ++n) {
    auto back = DecodeBase64(EncodeBase64(data));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, data);
    data.push_back(static_cast<std::uint8_t>(n * 37 + 1));
  }
}

// coreutils' base64 agrees, also past the length the library takes in one call.
TEST(Base64, MatchesCoreutilsOnLongData) {
  test::TempDir dir;
  // 5u << 20 is 5,242,880 bytes.
  Bytes data(5u << 20);
  std::uint32_t state = 1;
  // A linear congruential generator with seed 1, keeping the top eight bits of each state, so the
  // data is the same on every run.
  for (auto& b : data) b = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  data.push_back(0x5a);  // a last group of one byte
  test::WriteFile(dir / "data", data);
  std::string encoded;
  // -w0 turns off line wrapping, so the tool's output is one line to compare with EncodeBase64.
  ASSERT_EQ(test::Run("base64 -w0 " + (dir / "data"), &encoded), 0);
  EXPECT_EQ(EncodeBase64(data), encoded);
  auto decoded = DecodeBase64(encoded);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, data);
}

TEST(IniFile, KeepsRawValuesAndRoundTrips) {
  // The input mixes LF and CRLF lines, spaces around "=" and a quoted value.
  IniFile ini = IniFile::Parse("[Options]\nPadType=5\r\nTP_LCD = \"abc\" \n\n[Other]\nx=1\n");
  EXPECT_EQ(ini.Get("Options", "PadType"), "5");
  // Spaces around the value are trimmed but the quotes stay part of it.
  EXPECT_EQ(ini.Get("Options", "TP_LCD"), "\"abc\"");
  // Keys belong to their section: x exists only in Other.
  EXPECT_FALSE(ini.Get("Options", "x").has_value());
  ini.Set("Other", "x", "2");
  ini.Set("New", "k", "v");
  // A changed key and a whole new section must survive Serialize and Parse again.
  IniFile again = IniFile::Parse(ini.Serialize());
  EXPECT_EQ(again.Get("Other", "x"), "2");
  EXPECT_EQ(again.Get("New", "k"), "v");
}

}  // namespace
}  // namespace kv

/*
 * Known-answer tests for the Blowfish ECB helpers and for the format keys: the built-in keys, the
 * enciphered filler, and the FormatKeySettings value read from an INI section. Blowfish works on
 * whole 8-byte blocks, in place when input and output share a buffer, and leaves any shorter tail
 * alone. DecipheredFiller deciphers the stored filler under the filler key of the settings it is
 * given, so its result changes with that key. FormatKeySettings::FromIni adds each rejected value
 * to a problem list and keeps the built-in key in its place.
 */
#include <gtest/gtest.h>

#include "base/hex.h"
#include "base/ini_file.h"
#include "crypto/blowfish.h"
#include "crypto/format_keys.h"

namespace kv {
namespace {

// Passing false gives lower-case digits, as the expected strings in these tests show.
std::string Hex(ByteSpan bytes) { return ToHex(bytes, false); }

TEST(Blowfish, StandardKeyKnownAnswerBothWays) {
  SecretBytes key = BuiltInFormatKey(FormatKey::Standard);
  // 56 bytes is Blowfish's longest key.
  ASSERT_EQ(key.size(), 56u);
  Bytes plain(16);
  for (int i = 0; i < 16; ++i) plain[i] = static_cast<std::uint8_t>(i);
  Bytes cipher(16);
  ASSERT_TRUE(BlowfishEncryptEcb(key.data(), key.size(), plain.data(), 16, cipher.data()));
  EXPECT_EQ(Hex(cipher), "de0248725949c65f3970ce99b52c5aff");
  // In place, as the decoders use it.
  ASSERT_TRUE(BlowfishDecryptEcb(key.data(), key.size(), cipher.data(), 16, cipher.data()));
  EXPECT_EQ(cipher, plain);
}

TEST(Blowfish, PublishedVectorWithHalvesSwapped) {
  // Published vector: key 00..00, plain 00..00 -> 4ef997456198dd78 (big-endian
  // halves); stored little-endian that is 4597f94e 78dd9861.
  Bytes key(8, 0), block(8, 0);
  // An 8-byte all-zero key encrypts one block in place.
  ASSERT_TRUE(BlowfishEncryptEcb(key.data(), key.size(), block.data(), 8, block.data()));
  EXPECT_EQ(Hex(block), "4597f94e78dd9861");
}

TEST(Blowfish, RejectsBadKeyLengthAndLeavesPartialTail) {
  Bytes key(57, 1), data(12, 7), out(12, 0);
  // 57 bytes is one byte past the 56-byte limit, so the key is refused.
  EXPECT_FALSE(BlowfishDecryptEcb(key.data(), key.size(), data.data(), data.size(), out.data()));
  EXPECT_FALSE(BlowfishDecryptEcb(key.data(), 3, data.data(), data.size(), out.data()));
  // Of the 12 input bytes only the first 8 form a block.
  ASSERT_TRUE(BlowfishDecryptEcb(key.data(), 56, data.data(), data.size(), out.data()));
  EXPECT_EQ(Bytes(out.begin() + 8, out.end()), Bytes(4, 0));  // the tail is the caller's
}

TEST(FormatKeys, FillerIsHeldEncipheredAndDeciphersToZeros) {
  Bytes enciphered = EncipheredFiller();
  ASSERT_EQ(enciphered.size(), 128u);
  EXPECT_EQ(Hex(ByteSpan(enciphered).first(8)), "59cba53c6da5f1b3");
  // Deciphered under default settings. The string built from plain.data() stops at the first NUL,
  // so the equality also proves that byte 128 is zero.
  SecretBytes plain = DecipheredFiller(FormatKeySettings{});
  ASSERT_EQ(plain.size(), 129u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.data())), std::string(128, '0'));
}

TEST(FormatKeys, OwnFormatKeyAndCounterKnownAnswers) {
  EXPECT_EQ(Hex(BuiltInFormatKey(FormatKey::OwnFormat).span()),
            "f99e62959d99d821857d32b03937a71a241de196ca71299ea070f96cbe0c8af5");
  EXPECT_EQ(Hex(BuiltInFormatKey(FormatKey::OwnFormatCounter).span()),
            "ab6e6ed0ff05a4071c2e988ea6484f59");
}

TEST(FormatKeys, SettingsReplaceKeysAndBadValuesAreReportedAndIgnored) {
  // StandardKey has 112 hex digits (56 bytes) and is accepted. PointKey's 4 digits and the non-hex
  // 'g' at the end of OwnFormatKey are the two problems reported.
  IniFile ini = IniFile::Parse(
      "[FormatKeys]\n"
      "StandardKey=" + std::string(112, 'A') + "\n"
      "OwnFormatCounter=00112233445566778899aabbccddeeff\n"
      "PointKey=1234\n"
      "OwnFormatKey=" + std::string(63, '0') + "g\n");
  std::vector<std::string> problems;
  const FormatKeySettings keys = FormatKeySettings::FromIni(ini, problems);
  EXPECT_EQ(problems.size(), 2u);
  // Upper-case hex input comes back as the same bytes.
  EXPECT_EQ(Hex(keys.Key(FormatKey::Standard).span()), std::string(112, 'a'));
  EXPECT_EQ(Hex(keys.Key(FormatKey::OwnFormatCounter).span()), "00112233445566778899aabbccddeeff");
  EXPECT_EQ(Hex(keys.Key(FormatKey::OwnFormat).span()),
            "f99e62959d99d821857d32b03937a71a241de196ca71299ea070f96cbe0c8af5");
  EXPECT_EQ(Hex(keys.Key(FormatKey::Point).span()), Hex(BuiltInFormatKey(FormatKey::Point).span()));
  // The value is the only place the overrides live: the built-in keys and a
  // fresh value are untouched by it.
  EXPECT_NE(Hex(BuiltInFormatKey(FormatKey::Standard).span()), std::string(112, 'a'));
  EXPECT_NE(Hex(FormatKeySettings{}.Key(FormatKey::Standard).span()), std::string(112, 'a'));
}

TEST(FormatKeys, TheFillerFollowsTheFillerKeyOfTheValue) {
  std::vector<std::string> problems;
  // A FillerKey of 112 '7' digits is accepted with no problems.
  const FormatKeySettings other =
      FormatKeySettings::FromIni(IniFile::Parse("[FormatKeys]\nFillerKey=" + std::string(112, '7') + "\n"), problems);
  ASSERT_TRUE(problems.empty());
  // Under another filler key the same enciphered filler no longer gives the zeros.
  const SecretBytes changed = DecipheredFiller(other);
  ASSERT_EQ(changed.size(), 129u);
  // Only 128 bytes are compared, because under another key there need not be a NUL to stop the
  // string.
  EXPECT_NE(std::string(reinterpret_cast<const char*>(changed.data()), 128), std::string(128, '0'));
}

}  // namespace
}  // namespace kv

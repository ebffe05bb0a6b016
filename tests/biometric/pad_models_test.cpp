/*
 * Checks the lookup tables and text parsing for signature pads. Hardware type numbers map to
 * names, with "HW-Type: n" as the fallback, and a separate TIFF model numbering is read from text.
 * A twelve-digit compact sign time becomes a dotted date with GMT, and ParseTiffInfo splits a
 * fixed-width identity and a '|'-separated time text into a TiffInfo. DecodePdfTextString chooses
 * between hex with a byte-order mark, UTF-8 and Latin-1.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "biometric/pad_models.h"
#include "biometric/pdf_text_string.h"

namespace kv {
namespace {

TEST(PadModels, NamesHardwareTypesAndTiffModels) {
  struct {
    int type;
    const char* name;
  } types[] = {
      {20, "Tablet PC"},         {57, "SigGemColor 57c"},     {58, "Valdrone Basalt Pad"},
      {101, "Valdrone Lumen Pad"}, {102, "Valdrone Lumen Pad"}, {111, "Valdrone Cobalt Pad"},
      {112, "Valdrone Cobalt Pad"}, {3, "HW-Type: 3"},        {5, "HW-Type: 5"},
      {-1, "HW-Type: -1"},       {103, "HW-Type: 103"},
  };
  for (const auto& t : types) EXPECT_EQ(PadTypeName(t.type), t.name) << t.type;

  // A separate numbering: 3 is the tablet here, and 20 something else.
  struct {
    const char* number;
    const char* name;
  } models[] = {
      {"1", "EP1"},       {"3", "Tablet PC"},      {"20", "SignatureGem4X5SE"},
      {"27", "GemPad57C"}, {"35", "WACOM STU-5xx"}, {" 5x", "MPad LCD"},
      {"0", ""},          {"36", ""},              {"abc", ""},
      {"-3", ""},         {"", ""},                {"4294967299", ""},
  };
  // The number is read from leading digits after blanks, so " 5x" names model 5. 4294967299 is
  // 2^32 + 3 and gives "", so it is not wrapped round to 3.
  for (const auto& m : models) EXPECT_EQ(TiffModelName(m.number), m.name) << m.number;
}

TEST(PadModels, FormatsCompactSignTimes) {
  // The digits are YYMMDDhhmmss, with the year taken as 20YY, so 99 becomes 2099.
  EXPECT_EQ(FormatSignTime("130415093005"), "15.04.2013 09:30:05 GMT");
  EXPECT_EQ(FormatSignTime("991231235959"), "31.12.2099 23:59:59 GMT");
  EXPECT_EQ(FormatSignTime("1304150930ab"), "15.04.2013 09:30:00 GMT");  // no number: 0
  // Eleven digits are too few, so the result is an empty string.
  EXPECT_EQ(FormatSignTime("13041509300"), "");
}

TEST(PadModels, SplitsTiffSignatureTexts) {
  const std::string identity = "Jane Doe       WS-0042        ";  // 15 + 15
  ASSERT_EQ(identity.size(), 30u);
  const std::string kLongId = "P" + std::string(34, '0');
  struct Case {
    std::string identity, time;
    TiffInfo expected;
  } cases[] = {
      {identity, "PAD7|130415093005|27",
       {"Jane Doe", "WS-0042", "PAD7", "15.04.2013 09:30:05 GMT", "27", "GemPad57C"}},
      // The PC is the last 15 characters of a longer identity text.
      {"Jane Doe       xxxxxWS-0042        ", "", {"Jane Doe", "WS-0042", "", "", "", ""}},
      {identity.substr(0, 29), "", {"", "", "", "", "", ""}},
      {"", "PAD7|1304150930|5", {"", "", "PAD7", "", "5", "MPad LCD"}},  // 10 digits
      {"", "PAD7|130415093005", {"", "", "PAD7", "", "", ""}},  // no model part
      {"", "PAD7||5", {"", "", "PAD7", "", "", ""}},
      {"", "|130415093005|5", {"", "", "", "", "", ""}},
      {"", "no separators", {"", "", "", "", "", ""}},
      {"", "PAD7|130415093005|27|x",
       {"", "", "PAD7", "15.04.2013 09:30:05 GMT", "27|x", "GemPad57C"}},
      {"", kLongId + "|130415093005|5",  // 50 characters, the most there may be
       {"", "", kLongId, "15.04.2013 09:30:05 GMT", "5", "MPad LCD"}},
      {"", kLongId + "0|130415093005|5", {"", "", "", "", "", ""}},  // 51
  };
  // In the identity, user is the first 15 characters and pc the last 15, both trimmed, and
  // anything shorter than 30 gives neither. In the time text, an empty pad id or more than 50
  // characters clears every field. A timestamp of other than 12 digits is left empty, and the
  // model keeps whatever follows the second '|'.
  for (const auto& c : cases) {
    TiffInfo got = ParseTiffInfo(c.identity, c.time);
    const TiffInfo& e = c.expected;
    EXPECT_EQ(got.user, e.user) << c.identity << "/" << c.time;
    EXPECT_EQ(got.pc, e.pc) << c.identity << "/" << c.time;
    EXPECT_EQ(got.padId, e.padId) << c.time;
    EXPECT_EQ(got.timestamp, e.timestamp) << c.time;
    EXPECT_EQ(got.modelNumber, e.modelNumber) << c.time;
    EXPECT_EQ(got.modelName, e.modelName) << c.time;
  }
}

TEST(DecodePdfTextString, HonoursByteOrderMarksAndSurvivesBadInput) {
  struct Case {
    std::string text;
    std::u16string expected;
  } cases[] = {
      {"FEFF00410042", u"AB"},
      {"FFFE41004200", u"AB"},
      {"AB", u"AB"},
      {"FEFF00FC", u"\u00FC"},
      {"FEFFD83DDE00", u"\U0001F600"},
      {"FEFF004100", u"A"},  // odd byte count: the last byte is dropped
      {"FEFF", u""},
      {"FEFFD800", std::u16string(1, char16_t{0xD800})},  // a lone surrogate passes through
      {"feff0041", u"A"},                                 // hex digits in either case
      {"fFfE4100", u"A"},
      {"feffery", u"feffery"},                            // not hex: plain text
      {"M\xC3\xBCller", u"M\u00FCller"},                  // valid UTF-8
      {"M\xFCller", u"M\u00FCller"},                      // else Latin-1
      // A blank makes the rest plain bytes, which are then paired as UTF-16.
      {"FEFF0 A", u"\u3020"},
  };
  // In "FEFF0 A" the bytes after the mark are 0x30 0x20 0x41. Paired big-endian, they give 0x3020,
  // and the odd 'A' is dropped.
  for (const auto& c : cases) EXPECT_EQ(DecodePdfTextString(c.text), c.expected) << c.text;
  // The lone D800 survives decoding, and only Utf16ToUtf8 turns it into the replacement sequence.
  EXPECT_EQ(Utf16ToUtf8(DecodePdfTextString("FEFFD8000041")), "\xEF\xBF\xBD" "A");
}

}  // namespace
}  // namespace kv

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/string_table.h"
#include "base/status.h"

namespace kv {
namespace {

// The %-conversions of a text, in order.
std::string Conversions(const std::string& text) {
  // Collects the character right after each %, consuming %% as a pair; e.g. "%s: %d%%" gives
  // "sd%", and a % as the very last character is not read.
  std::string out;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%') out += text[++i];
  return out;
}

TEST(StringTable, HoldsExactlyTheKnownIdsInBothLanguages) {
  const std::vector<int> known = {2000, 2003, 2004, 2005, 2007, 2009, 2012, 2013, 2014, 2015,
                                  2016, 2017, 2018, 2019, 2020, 2021, 2022, 2023, 2024, 2025,
                                  2026, 2027, 2028, 2029, 2030, 2031, 2032, 2033, 2036, 2037,
                                  2038, 2039, 2040, 2041, 2042, 2043, 2044, 2045, 2046, 2047,
                                  2048, 2049, 2050, 2051, 2052, 2053, 2054, 2055,
                                  // our own additions
                                  2100, 2101, 2102, 2103};
  // StringIds must list exactly these ids, in this ascending order.
  std::vector<int> listed;
  for (MessageId id : StringIds()) listed.push_back(ToInt(id));
  EXPECT_EQ(listed, known);
  for (int id : known) {
    std::string en = LoadString(MessageId{id}, Language::English);
    std::string de = LoadString(MessageId{id}, Language::German);
    EXPECT_FALSE(en.empty()) << id;
    EXPECT_FALSE(de.empty()) << id;
    // A translation that lost or reordered a placeholder would misprint.
    EXPECT_EQ(Conversions(en), Conversions(de)) << id;
  }
  // Ids in the gaps and just past both ends of the range give empty text in both languages.
  for (int id : {1999, 2001, 2002, 2006, 2008, 2010, 2011, 2034, 2035, 2056}) {
    EXPECT_EQ(LoadString(MessageId{id}, Language::English), "") << id;
    EXPECT_EQ(LoadString(MessageId{id}, Language::German), "") << id;
  }
}

TEST(StringTable, KeepsTheEnglishTextsVerbatim) {
  struct {
    int id;
    const char* text;
  } cases[] = {
      {2000, "Valdrone Keldra Vista"},
      {2007, "Initialization of the COM component \\'TiffSeal\\' failed"},
      {2019, "Please sign it"},
      {2043,
       "--- V A L I D ----\n\n\nSignature field: %s\n\nName: %s\n\nReason: %s\n\nTimestamp: %s"},
      {2048,
       "-- C A U T I O N ! --\n\nThe integrity of the document is not intact.\n"
       "Probably this document has been modified after signing!"},
      {2055,
       "KEY and PEM format is not supported for this document. Please use PKCS#12 (.pfx, .p12)!"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadString(MessageId{c.id}, Language::English), c.text) << c.id;
}

TEST(StringTable, FillsPlaceholdersWithoutReadingArgumentsAsPatterns) {
  // Arguments can be numbers or texts; a text argument holding % sequences is printed as it is, an
  // argument with no placeholder for it is dropped, and an id outside the table gives an empty
  // result.
  EXPECT_EQ(FormatMessage(MessageId{2036}, Language::English, {3, 5}),
            "The 3 signatures from 5 exported successfully!");
  EXPECT_EQ(FormatMessage(MessageId{2054}, Language::English, {"Sig%s%n%d"}),
            "The biometric data for Sig%s%n%d could not be read.");
  EXPECT_EQ(FormatMessage(MessageId{2045}, Language::German, {"F1", "Jane", "OK", "now"}),
            "--- U N G \xC3\x9C L T I G ----\n\n\nUnterschriftsfeld: F1\n\nName: Jane\n\n"
            "Grund: OK\n\nZeitstempel: now");
  EXPECT_EQ(FormatMessage(MessageId{2041}, Language::English, {"unused"}),
            "There has been no document loaded.");
  EXPECT_EQ(FormatMessage(MessageId{2001}, Language::English, {"x"}), "");
}

// snprintf is the reference; "%ld" is given the value widened to long so the call to snprintf
// matches its conversion.
TEST(FormatText, MatchesPrintfForNumbers) {
  const char* patterns[] = {"%d", "%i", "%5d|", "%-5d|", "%05d", "%x", "%X", "%08X", "%u", "%ld"};
  const int values[] = {0, 7, -42, 123456, INT_MIN, INT_MAX};
  for (const char* p : patterns) {
    for (int v : values) {
      char expected[64];
      if (std::string(p) == "%ld") {
        std::snprintf(expected, sizeof expected, "%ld", static_cast<long>(v));
      } else {
        std::snprintf(expected, sizeof expected, p, v);
      }
      EXPECT_EQ(FormatText(p, {v}), expected) << p << " " << v;
    }
  }
}

TEST(FormatText, HandlesTextsAndOddPatterns) {
  struct Case {
    const char* pattern;
    std::vector<MessageArg> args;
    std::string expected;
  } cases[] = {
      {"%s failed with error 0x%lx", {"CryptDecodeObjectEx", kFail},
       "CryptDecodeObjectEx failed with error 0x80004005"},
      {"[%-4s][%4s]", {"ab", "cd"}, "[ab  ][  cd]"},
      {"%s and %s", {"one"}, "one and "},  // a missing argument prints nothing
      {"100%%", {}, "100%"},
      {"%q%", {1}, "%q%"},                 // unknown conversions stay as written
      {"%d|%s", {"text", 12}, "text|12"},  // mismatched kinds still print
      {"%c", {"xyz"}, "x"},
      {"%05s", {"ab"}, "   ab"},  // zeros only pad numbers
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(StringTable, ChoosesTheLanguageFromTheLocale) {
  struct {
    const char* name;
    Language language;
  } names[] = {
      {"de", Language::German},        {"de_DE.UTF-8", Language::German},
      {"de_AT", Language::German},     {"de@euro", Language::German},
      {"en_US.UTF-8", Language::English}, {"C", Language::English},
      {"", Language::English},         {"default", Language::English},
      {"fr_FR", Language::English},
  };
  // Only these names are checked: the ones starting with "de" map to German, the rest to English.
  for (const auto& n : names) EXPECT_EQ(LanguageFromLocaleName(n.name), n.language) << n.name;

  // The first variable that is set and not empty decides.
  struct Env {
    const char *all, *messages, *lang;
    Language language;
  } envs[] = {
      {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::German},
      {"", "de_DE.UTF-8", "en_US.UTF-8", Language::German},
      {nullptr, "en_GB", "de_DE", Language::English},
      {nullptr, nullptr, "de_CH.UTF-8", Language::German},
      {nullptr, nullptr, nullptr, Language::English},
  };
  const char* names_of[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The current values are saved because setenv and unsetenv change the environment for the whole
  // process and the tests after this one.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names_of[i])) saved[i] = v;
  for (const auto& e : envs) {
    // nullptr unsets a variable, while an empty string sets it to empty, which the second case
    // shows is passed over.
    const char* values[] = {e.all, e.messages, e.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) {
        setenv(names_of[i], values[i], 1);
      } else {
        unsetenv(names_of[i]);
      }
    }
    EXPECT_EQ(LanguageFromLocale(), e.language);
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) {
      setenv(names_of[i], saved[i]->c_str(), 1);
    } else {
      unsetenv(names_of[i]);
    }
  }
}

}  // namespace
}  // namespace kv

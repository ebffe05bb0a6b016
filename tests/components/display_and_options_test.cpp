/*
 * Tests two components directly. The headless display loads a PDF or TIFF, reports its page count
 * and path, and records field marks and clears. The pad options turn raw option text into typed
 * values and read the options file found first along XDG_CONFIG_DIRS. The folder test changes the
 * process environment and restores it before any assertion runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "components/headless_document_display.h"
#include "components/pad_options.h"
#include "pdf_builder.h"
#include "tiff_fixture.h"

namespace kv {
namespace {

TEST(HeadlessDocumentDisplay, CountsPagesAndRecordsMarks) {
  std::string pdf = test::WriteTemp("display.pdf", test::RotatedFieldsDocument());
  std::string tiff = test::ProcessTempDir() / "display.tif";
  test::TiffSpec spec;
  spec.pages.resize(2);
  test::WriteTiff(spec, tiff);

  HeadlessDocumentDisplay display;
  EXPECT_EQ(display.LoadDocument(pdf), 0);
  EXPECT_EQ(display.PageCount(), 7);
  EXPECT_EQ(display.LoadDocument(tiff), 0);
  EXPECT_EQ(display.PageCount(), 2);
  EXPECT_EQ(display.documentPath(), tiff);
  // Each failed load (a text file, a missing path, an empty path) must leave zero pages, so the
  // earlier TIFF's count of 2 does not carry over.
  for (const std::string& bad : {test::WriteTemp("display.txt", "text"), test::ProcessTempDir() / "none.pdf",
                                 std::string()}) {
    EXPECT_NE(display.LoadDocument(bad), 0) << bad;
    EXPECT_EQ(display.PageCount(), 0) << bad;
  }

  // marks() keeps every mark made, even after a clear, while currentMark holds only the latest
  // one; two marks and two clears give 2 and 2.
  display.MarkField(2, 10, 20, 30, 40, 1);
  EXPECT_EQ(display.currentMark(), (FieldMark{2, {10, 20, 30, 40}}));
  display.ClearFieldMark();
  display.MarkField(1, 1, 2, 3, 4, 1);
  display.ClearFieldMark();
  EXPECT_FALSE(display.currentMark().has_value());
  EXPECT_EQ(display.marks().size(), 2u);
  EXPECT_EQ(display.clearCount(), 2);
}

TEST(PadOptions, ValuesAreTyped) {
  struct Case {
    const char* raw;
    PadOptionValue value;
  } cases[] = {
      {"5", 5},
      {"0", 0},
      {"-1", -1},
      {"-2147483648", std::int32_t{-2147483647 - 1}},
      {"4294967295", -1},  // the 32 bits of an unsigned value
      {"\"5\"", std::string("5")},
      {"\"\"", std::string()},
      {"5x", std::string("5x")},
      {"4294967296", std::string("4294967296")},
      {"0x10", std::string("0x10")},
      {"", std::string()},
      {"-", std::string("-")},
  };
  // Only decimal text that fits in 32 bits becomes an integer, with values up to 4294967295 taking
  // their signed bits; quoted text loses its quotes, and anything else stays a string.
  for (const auto& c : cases) EXPECT_EQ(ParsePadOptionValue(c.raw), c.value) << c.raw;
}

TEST(PadOptions, ReadsTheFirstOptionsFileOfTheSystemFolders) {
  namespace fs = std::filesystem;
  std::string empty = test::ProcessTempDir() / "xdg-empty";
  std::string first = test::ProcessTempDir() / "xdg-first";
  std::string second = test::ProcessTempDir() / "xdg-second";
  for (const auto& dir : {empty, first, second}) fs::create_directories(dir);
  // Both later folders hold an Options.ini at the same subpath, so reading 5 rather than 7 shows
  // that the first folder with the file wins over the empty one before it.
  for (const auto& [dir, pad] : {std::pair{first, "PadType=5"}, std::pair{second, "PadType=7"}}) {
    fs::create_directories(dir + "/Valdrone/Penmark Suite");
    std::ofstream(dir + "/Valdrone/Penmark Suite/Options.ini")
        << "[Other]\nTP_LCD=9\n[Options]\n" << pad << "\nTP_PadType=\"1\"\n";
  }

  // The old value is restored before the ASSERT below, because a failed ASSERT returns early and
  // would leave the variable changed for later tests.
  const char* saved = std::getenv("XDG_CONFIG_DIRS");
  std::string saved_value = saved ? saved : "";
  setenv("XDG_CONFIG_DIRS", (empty + ":" + first + ":" + second).c_str(), 1);
  auto options = PadOptions::Read();
  setenv("XDG_CONFIG_DIRS", empty.c_str(), 1);
  auto none = PadOptions::Read();
  if (saved) {
    setenv("XDG_CONFIG_DIRS", saved_value.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_DIRS");
  }

  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->Get(kPadTypeOption), PadOptionValue(5));
  // The quoted value of TP_PadType in [Options] comes back as the string "1", not as an integer.
  EXPECT_EQ(options->Get(kPadModelOption), PadOptionValue(std::string("1")));
  EXPECT_FALSE(options->Get(kPadLcdOption).has_value());  // only in another group
  EXPECT_FALSE(none.has_value());
}

}  // namespace
}  // namespace kv

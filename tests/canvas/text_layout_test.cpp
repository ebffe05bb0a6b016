#include "canvas/text_layout.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Every character 10 pixels wide, the ellipsis included.
double TenPerCharacter(std::string_view text) {
  double characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
  return characters * 10;
}

std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const TextLine& line : lines) out.push_back(line.text);
  return out;
}

TEST(Elide, CutsWholeCharactersAndDropsBlanksBeforeTheEllipsis) {
  struct Case {
    std::string text;
    double width;
    bool always;
    std::string expected;
  };
  const Case cases[] = {
      {"Velocity", 80, false, "Velocity"},
      {"Velocity", 79, false, "Veloci\u2026"},
      {"Ab cdef", 40, false, "Ab\u2026"},           // "Ab " would leave a blank before the dots
      {"\u00e4\u00f6\u00fc\u00df", 30, false, "\u00e4\u00f6\u2026"},  // no cut inside a character
      {"Short", 100, true, "Short\u2026"},
      {"Anything", 5, false, "\u2026"},             // not even the ellipsis fits: it stays alone
  };
  for (const Case& c : cases) EXPECT_EQ(Elide(c.text, c.width, TenPerCharacter, c.always), c.expected) << c.text;
}

TEST(LayoutText, AlignsOneLineInTheBox) {
  CanvasRect box{100, 50, 200, 90};
  struct Case {
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    double left, top;
  };
  const Case cases[] = {
      {HorizontalAlign::Left, VerticalAlign::Top, 100, 50},
      {HorizontalAlign::Centre, VerticalAlign::Centre, 130, 62},
      {HorizontalAlign::Right, VerticalAlign::Bottom, 160, 74},
  };
  for (const Case& c : cases) {
    TextFormat format;
    format.horizontal = c.horizontal;
    format.vertical = c.vertical;
    auto lines = LayoutText(box, "abcd", format, 16, TenPerCharacter);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].left, c.left);
    EXPECT_EQ(lines[0].top, c.top);
  }
}

TEST(LayoutText, WrapsAtBlanksAndEndsTheLastFittingLineWithAnEllipsis) {
  TextFormat format;
  format.wordWrap = true;
  format.horizontal = HorizontalAlign::Right;
  // The y legend of a plot: a narrow box that the hyphenated text breaks inside.
  auto lines = LayoutText({0, 0, 100, 100}, "Geschwin- digkeit (v)", format, 16, TenPerCharacter);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{"Geschwin-", "digkeit", "(v)"}));
  EXPECT_EQ(lines[1].left, 30);
  EXPECT_EQ(lines[2].top, 32);

  format.ellipsis = true;
  lines = LayoutText({0, 0, 60, 35}, "one two three four", format, 16, TenPerCharacter);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{"one", "two\u2026"}));

  // A word wider than the box stands alone, cut when the format says so.
  lines = LayoutText({0, 0, 50, 100}, "a verylongword b", format, 16, TenPerCharacter);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{"a", "very\u2026", "b"}));

  // Line feeds break too; without wrapping they read as blanks.
  EXPECT_EQ(Texts(LayoutText({0, 0, 500, 100}, "Can not\n\nbe", format, 16, TenPerCharacter)),
            (std::vector<std::string>{"Can not", "", "be"}));
  EXPECT_EQ(Texts(LayoutText({0, 0, 500, 100}, "Can not\nbe", TextFormat{}, 16, TenPerCharacter)),
            (std::vector<std::string>{"Can not be"}));
}

TEST(LayoutText, UnclippedTextKeepsEveryLine) {
  TextFormat format;
  format.wordWrap = true;
  format.clip = false;
  EXPECT_EQ(LayoutText({0, 0, 30, 10}, "one two three", format, 16, TenPerCharacter).size(), 3u);
  format.clip = true;
  EXPECT_EQ(LayoutText({0, 0, 30, 10}, "one two three", format, 16, TenPerCharacter).size(), 1u);
}

}  // namespace
}  // namespace kv

/*
 * Tests the text-level PDF helpers. ValueSpan finds the extent of one complete value starting at
 * an offset, and the result is read back with In. DictionaryLines and ArrayElements split a found
 * dictionary or array into parts that keep their source text. DecodeName expands #xx escapes, and
 * ObjectBodyStart checks an "n g obj" header at an offset.
 */
#include <gtest/gtest.h>

#include "components/pdf_source_text.h"

namespace kv {
namespace {

TEST(PdfSourceText, ValueSpanTakesOneWholeValue) {
  struct Case {
    std::string text;
    std::string value;  // empty: no value
  } cases[] = {
      {"  42 0 R /Next", "42 0 R"},
      {"42 0 obj", "42"},  // not a reference
      {"42 /Name", "42"},
      {"-3.5]", "-3.5"},
      {"/Na#20me/Next", "/Na#20me"},
      {"(a (nested) \\) paren)(next)", "(a (nested) \\) paren)"},
      {"(ends in backslash\\\\)x", "(ends in backslash\\\\)"},
      {"<SGVs+/bG8=> /K", "<SGVs+/bG8=>"},
      {"% comment\n<< /A [1 2 0 R (x)] /B << /C <00> >> >>tail", "<< /A [1 2 0 R (x)] /B << /C <00> >> >>"},
      {"[1 2 R]", "[1 2 R]"},
      {"true>>", "true"},
      // Incomplete or stray text gives nothing.
      {"(never closed", ""},
      {"<< /A 1", ""},
      {"[1 2", ""},
      {"<< 1 2 >>", ""},
      {")", ""},
      {"   ", ""},
  };
  for (const auto& c : cases) {
    auto span = ValueSpan(c.text, 0);
    if (c.value.empty()) {
      EXPECT_FALSE(span.has_value()) << c.text;
    } else {
      ASSERT_TRUE(span.has_value()) << c.text;
      EXPECT_EQ(span->In(c.text), c.value) << c.text;
    }
  }
}

TEST(PdfSourceText, DeepNestingIsRefusedNotRecursedInto) {
  std::string deep(100000, '[');
  // 100000 open brackets are refused, while 50 balanced levels are accepted.
  EXPECT_FALSE(ValueSpan(deep, 0).has_value());
  std::string nested = std::string(50, '[') + std::string(50, ']');
  EXPECT_TRUE(ValueSpan(nested, 0).has_value());
}

TEST(PdfSourceText, DictionaryLinesKeepEveryValueVerbatim) {
  std::string text =
      "<</Type/Sig /Contents <3082ab> /Name (J\\366rg \\(x\\)) % note\n"
      "/Prop_Build<</App<</Name/Kit>>>>/Ref 12 0 R /ByteRange[0 10 20 30]>>";
  // The expected result has one key per line, a space between key and value, and the value in its
  // source text; the comment is dropped and nested dictionaries stay on one line.
  auto lines = DictionaryLines(text, *ValueSpan(text, 0));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines,
            "<<\n/Type /Sig\n/Contents <3082ab>\n/Name (J\\366rg \\(x\\))\n"
            "/Prop_Build <</App<</Name/Kit>>>>\n/Ref 12 0 R\n/ByteRange [0 10 20 30]\n>>");
  // The span is {start, end} with end exclusive: "<< >>" is 5 characters. A span that is not a
  // dictionary yields no lines.
  EXPECT_EQ(DictionaryLines("<< >>", {0, 5}), "<<\n>>");
  EXPECT_FALSE(DictionaryLines("[1]", {0, 3}).has_value());
}

TEST(PdfSourceText, ArrayElementsAndNames) {
  std::string text = "[ 1 0 R (a]) <</K[2]>> /N ]";
  // The "]" inside "(a])" does not end the array; the four elements are "1 0 R", "(a])",
  // "<</K[2]>>" and "/N".
  auto elements = ArrayElements(text, {0, text.size()});
  ASSERT_TRUE(elements.has_value());
  ASSERT_EQ(elements->size(), 4u);
  EXPECT_EQ((*elements)[1].In(text), "(a])");
  EXPECT_EQ((*elements)[2].In(text), "<</K[2]>>");

  // #42 becomes B, while "#2" with a single hex digit and "#zz" with no hex digits stay as
  // written.
  EXPECT_EQ(DecodeName("/A#42#2"), "/AB#2");
  EXPECT_EQ(DecodeName("/#56"), "/V");
  EXPECT_EQ(DecodeName("/#zz"), "/#zz");
}

TEST(PdfSourceText, ObjectBodyStartChecksTheHeader) {
  std::string text = "junk 12 0 obj\n<< >>";
  // "12 0 obj" starts at offset 5 and ends at 13, where the body starts. A wrong object number, an
  // offset on the junk, or an offset past the end gives nothing.
  EXPECT_EQ(ObjectBodyStart(text, 5, 12, 0), 13u);
  EXPECT_FALSE(ObjectBodyStart(text, 5, 13, 0).has_value());
  EXPECT_FALSE(ObjectBodyStart(text, 0, 12, 0).has_value());
  EXPECT_FALSE(ObjectBodyStart(text, 500, 12, 0).has_value());
}

}  // namespace
}  // namespace kv

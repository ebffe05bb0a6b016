/*
 * Checks PrintableText case by case: readable UTF-8 text passes through unchanged and a newline
 * becomes a space. Control bytes, C1 controls, stray or truncated bytes and encoded surrogates
 * each come out as a lowercase backslash-x escape of their byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/terminal_text.h"

namespace kv::cli {
namespace {

TEST(PrintableText, EscapesControlsAndBrokenBytesAndKeepsText) {
  struct {
    std::string text;
    std::string printed;
  } cases[] = {
      {"Anna Berg", "Anna Berg"},
      {"J\xC3\xB6rg \xE2\x82\xAC \xF0\x9F\x98\x80", "J\xC3\xB6rg \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\nb", "a b"},
      {"\x1b[2J\t\x7f", "\\x1b[2J\\x09\\x7f"},
      {"\xC2\x85\xC2\x9F\xC2\xA0", "\\x85\\x9f\xC2\xA0"},  // C1 by its code; U+00A0 prints
      {"\xFF" "a\xC3", "\\xffa\\xc3"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // an encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.text), c.printed) << c.text;
}

}  // namespace
}  // namespace kv::cli

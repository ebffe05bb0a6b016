#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "pdfscan/dictionary_scanner.h"

namespace kv {
namespace {

using namespace std::string_literals;

TEST(FindKeyValue, ReadsTheValueBehindTheFirstKey) {
  struct Case {
    std::string buffer;
    const char* key;
    char open, close;
    std::optional<std::string> value;
  } cases[] = {
      {"/Reason (Approved)", "/Reason ", '(', ')', "Approved"},
      {"/Reason(Approved)", "/Reason ", '(', ')', std::nullopt},  // the blank is part of the key
      {"/Reason   (x)", "/Reason ", '(', ')', "x"},               // 3 bytes between: still found
      {"/Reason     (x)", "/Reason ", '(', ')', std::nullopt},    // 5 blanks: too far
      {"/ByteRange [0 840 960 240]", "/ByteRange ", '[', ']', "0 840 960 240"},
      {"<<\n/Filter /Adobe.PPKLite\n>>", "/Filter ", '/', '\n', "Adobe.PPKLite"},
      {"/Filter /Adobe.PPKLite", "/Filter ", '/', '\n', std::nullopt},  // no line feed
      {"/Name x\n/Name (Bob)", "/Name ", '(', ')', std::nullopt},       // first key only
      {"/Reason (abc))", "/Reason ", '(', ')', "abc)"},
      {"/ByteRange [0 1 2 3]]", "/ByteRange ", '[', ']', "0 1 2 3]"},
      // A closing byte before the opening one ends nothing.
      {"/M ) (x)", "/M ", '(', ')', "x)"},
      {"/M ) (x)\0rest"s, "/M ", '(', ')', "x)"},
      {"/Reason (a\0b)"s, "/Reason ", '(', ')', "a"},
      {"\0\0/Name (Bob)"s, "/Name ", '(', ')', "Bob"},
      {"/Name ()", "/Name ", '(', ')', ""},
      {"xx/Name ", "/Name ", '(', ')', std::nullopt},  // key at the very end
      {"xx/Name (", "/Name ", '(', ')', std::nullopt},
      {"/Nam", "/Name ", '(', ')', std::nullopt},  // key longer than what is left
      {"/Certsize (10)", "/Cert ", '(', ')', std::nullopt},
      {"", "/Name ", '(', ')', std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = FindKeyValue(AsBytes(c.buffer), c.key, c.open, c.close);
    EXPECT_EQ(got, c.value) << c.buffer;
  }
}

// The C-style form writes into exactly `length` bytes: zeroed first, the
// value and its NUL after. Buffers are sized exactly so a sanitizer build
// catches any write past them.
TEST(FindKeyValue, CallerBufferIsZeroedAndNeverOverrun) {
  struct Case {
    std::string buffer;
    const char* key;
    bool found;
    std::string value;
  } cases[] = {
      {"/Name (Bob)", "/Name ", true, "Bob"},
      {"/Name (Bob", "/Name ", false, ""},
      {"(ab)", "", true, "ab"},
      {"))(abcd", "", true, "abcd"},  // runs to the end of the buffer
      {"/Name", "/Name ", false, ""},
  };
  for (const auto& c : cases) {
    const auto length = static_cast<std::int32_t>(c.buffer.size());
    Bytes in(c.buffer.begin(), c.buffer.end());
    Bytes out(c.buffer.size(), 0xAA);
    bool found = FindKeyValue(in.data(), length, c.key, '(', ')', out.data());
    EXPECT_EQ(found, c.found) << c.buffer;
    std::string written(reinterpret_cast<const char*>(out.data()));  // NUL-terminated
    EXPECT_EQ(written, c.value) << c.buffer;
    for (std::size_t i = c.value.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << c.buffer;
    EXPECT_EQ(in, Bytes(c.buffer.begin(), c.buffer.end()));  // input untouched
  }
  std::uint8_t out[4] = {1, 2, 3, 4};
  const std::uint8_t in[] = "ab";
  EXPECT_FALSE(FindKeyValue(in, 0, "/Name ", '(', ')', out));
  EXPECT_FALSE(FindKeyValue(in, -5, "/Name ", '(', ')', out));
  EXPECT_EQ(out[0], 1);  // nothing written for a length below 1
  EXPECT_FALSE(FindKeyValue(nullptr, 4, "/Name ", '(', ')', out));
  EXPECT_FALSE(FindKeyValue(in, 2, nullptr, '(', ')', out));
}

TEST(ReadCertBlock, CopiesTheStatedCountButStaysInsideTheBuffer) {
  struct Case {
    std::string buffer;
    std::int32_t count;
    std::optional<std::string> block;
  } cases[] = {
      {"/Cert <A1B2C3D4E5F6A7>", 10, "A1B2C3D4"},
      {"/Certsize (10)\n/Cert <A1B2>\n", 6, "A1B2"},  // "/Certsize " is no "/Cert "
      {"/Certsize (10)", 10, std::nullopt},
      {"/Cert <A1B2>", 0, std::nullopt},
      {"/Cert <A1B2>", 1000, "A1B2>"},  // a lying count stops at the buffer's end
      {"/Cert <A1B2>", INT32_MAX, "A1B2>"},
      {"/Cert <A1B2>", 2, ""},
      {"/Cert <A1B2>", 1, ""},  // counts below 2 copy nothing
      {"/Cert <A1B2>", -7, ""},
      {"/Cert <A1B2>", INT32_MIN, ""},
      {"xx/Cert ", 10, ""},  // key at the very end
      {"xx/Cert <", 10, ""},
      {"/Cert <A\0B>"s, 5, "A\0B"s},  // NULs are copied as they stand
  };
  for (const auto& c : cases) {
    auto got = ReadCertBlock(AsBytes(c.buffer), c.count);
    ASSERT_EQ(got.has_value(), c.block.has_value()) << c.buffer << " " << c.count;
    if (got) {
      EXPECT_EQ(AsText(*got), *c.block) << c.buffer << " " << c.count;
    }

    // The C-style form: an output of exactly `length` bytes, count in/out.
    if (c.buffer.empty()) continue;
    Bytes out(c.buffer.size(), 0xAA);
    std::int32_t count = c.count;
    bool ok = ReadCertBlock(AsBytes(c.buffer).data(), static_cast<std::int32_t>(c.buffer.size()),
                            out.data(), count);
    ASSERT_EQ(ok, c.block.has_value());
    if (!ok) {
      EXPECT_EQ(count, c.count);
      continue;
    }
    EXPECT_EQ(count, static_cast<std::int32_t>(c.block->size()));
    EXPECT_EQ(AsText(ByteSpan(out).first(count)), *c.block);
    for (std::size_t i = count; i < out.size(); ++i) ASSERT_EQ(out[i], 0);
  }
}

}  // namespace
}  // namespace kv

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>

#include "crypto/byte_ranges.h"
#include "support/test_files.h"

namespace kv {
namespace {

TEST(ParseByteRange, ReadsFourNumbersLikeScanf) {
  struct Case {
    const char* text;
    std::optional<ByteRanges> expected;
  } cases[] = {
      {"0 840 960 240", ByteRanges{0, 840, 960, 240}},
      {"  0\n840\t960 240 7]", ByteRanges{0, 840, 960, 240}},  // a fifth value is ignored
      {"+1 -2 3 4", ByteRanges{1, -2, 3, 4}},  // signs parse; the range check refuses -2
      {"0 840 960", std::nullopt},
      {"", std::nullopt},
      {"0 840 x 240", std::nullopt},
      {"0 840 - 240", std::nullopt},
      {"0 1 2 99999999999999999999", std::nullopt},  // does not fit 64 bits
  };
  for (const auto& c : cases) {
    auto r = ParseByteRange(c.text);
    ASSERT_EQ(r.has_value(), c.expected.has_value()) << c.text;
    if (!r) continue;
    EXPECT_EQ(r->offset1, c.expected->offset1) << c.text;
    EXPECT_EQ(r->length1, c.expected->length1) << c.text;
    EXPECT_EQ(r->offset2, c.expected->offset2) << c.text;
    EXPECT_EQ(r->length2, c.expected->length2) << c.text;
  }
}

TEST(RangesFitFile, RefusesRangesTheFileDoesNotHold) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    ByteRanges r;
    bool fits;
  } cases[] = {
      {{0, 100, 150, 50}, true},    // ends exactly at the end of the file
      {{0, 100, 100, 100}, true},   // touching ranges
      {{0, 0, 0, 0}, true},         // empty ranges overlap nothing
      {{150, 50, 0, 100}, true},    // the second range may come first
      {{0, 101, 100, 50}, false},   // overlap
      {{0, 100, 120, 20}, true},
      {{0, 100, 50, 10}, false},    // range 2 inside range 1
      {{0, 100, 150, 51}, false},   // past the end
      {{201, 0, 0, 0}, false},      // starts past the end
      {{-1, 10, 20, 10}, false},
      {{0, -10, 20, 10}, false},
      {{0, 10, 20, kMax}, false},   // offset + length would overflow
      {{kMax, kMax, 0, 0}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RangesFitFile(c.r, 200), c.fits)
        << c.r.offset1 << " " << c.r.length1 << " " << c.r.offset2 << " " << c.r.length2;
}

TEST(SignedContent, StreamsBothRangesAndNoticesAShrunkFile) {
  test::TempDir dir;
  std::string path = dir / "doc.bin";
  Bytes file(300);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7);
  test::WriteFile(path, file);

  SignedContent content;
  ASSERT_EQ(content.Open(path, {10, 90, 200, 100}), SignedContent::OpenResult::kOk);
  EXPECT_EQ(content.FileSize(), 300);
  Bytes read, piece(37);  // pieces that straddle the gap between the ranges
  for (std::int64_t n; (n = content.Read(piece.data(), piece.size())) > 0;)
    read.insert(read.end(), piece.begin(), piece.begin() + n);
  Bytes expected(file.begin() + 10, file.begin() + 100);
  expected.insert(expected.end(), file.begin() + 200, file.end());
  EXPECT_EQ(read, expected);

  content.Rewind();
  std::filesystem::resize_file(path, 150);
  EXPECT_EQ(content.Read(piece.data(), piece.size()), 37);  // still inside range 1
  Bytes rest(200);
  EXPECT_EQ(content.Read(rest.data(), rest.size()), 53);    // the rest of range 1
  EXPECT_EQ(content.Read(rest.data(), rest.size()), -1);    // range 2 is gone

  EXPECT_EQ(content.Open(path, {0, 100, 100, 51}), SignedContent::OpenResult::kBadRanges);
  EXPECT_EQ(content.Open(dir / "missing.bin", {0, 0, 0, 0}), SignedContent::OpenResult::kNoFile);
}

}  // namespace
}  // namespace kv

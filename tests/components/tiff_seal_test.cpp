/*
 * Tests LibtiffTiffSeal on files from the TIFF fixture: per-page signature tables, the embedded
 * PDF at its reserved index, the digest check with progress and cancellation, and hostile table
 * lengths. The seal keeps a selected page between calls, starting at page 1, and the count, data
 * and rect calls read that page. CheckTiff sorts a whole file into intact, modified, not signed or
 * invalid, and the same answer is expected from bytes in memory and from an opened file. The last
 * test only requires that a fuzzed file is handled without a crash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "components/component_status.h"
#include "components/libtiff_tiff_seal.h"
#include "components/opened_document.h"
#include "pdf_builder.h"
#include "tiff_fixture.h"
#include "support/build_paths.h"

namespace kv {
namespace {

using test::TableEntry;

// Identity is 19 characters, so the seal's 30-byte field carries 11 pad spaces. The time text is
// compared as it stands.
const TableEntry kRecordEntry{ToBytes("record bytes \x01\x02"), "alice          pc-1", "PAD1|240101120000|11",
                              {10, 20, 110, 70}, 0};
// A negative rect value checks that the signed round trip survives the unsigned table encoding.
const TableEntry kContainerEntry{ToBytes("<SIGNATURE_DATA>..."), "bob            pc-2", "X|1|2",
                                 {-5, 0, 3, 4}, 94913};
// Empty data, identity and time: data length 0 and an all-space identity.
const TableEntry kThirdPageEntry{Bytes{}, "", "", {1, 2, 3, 4}, 7};
const Bytes kPdf = ToBytes("%PDF-1.7\nembedded");

// Page 1: two signatures; page 2: none; page 3: one with empty data.
test::TiffSpec SignedSpec() {
  // Three default 16x8 pages, the third narrowed to 5 pixels so that pages differ in size.
  test::TiffSpec spec;
  spec.pages.resize(3);
  spec.pages[0].table = test::SignatureTable({kRecordEntry, kContainerEntry});
  spec.pages[2].table = test::SignatureTable({kThirdPageEntry});
  spec.pages[2].width = 5;
  spec.embeddedPdf = kPdf;
  return spec;
}

GlobalBlock Tiff(const test::TiffSpec& spec, const std::string& name = "signed.tif") {
  // `/` binds tighter than `+`, so the empty component is joined first and the name is appended to
  // that. Each call with the same name overwrites the file.
  return GlobalBlock(test::WriteTiff(spec, test::ProcessTempDir() / "" + name));
}

TEST(LibtiffTiffSeal, FixtureIsATiffForTiffinfo) {
  Tiff(SignedSpec());
  std::string path = test::ProcessTempDir() / "signed.tif";
  EXPECT_EQ(test::Run("test \"$(tiffinfo '" + path + "' 2>/dev/null | grep -c 'TIFF Directory')\" = 3"), 0);
}

TEST(LibtiffTiffSeal, SignaturesOfTheSelectedPage) {
  GlobalBlock tiff = Tiff(SignedSpec());
  LibtiffTiffSeal seal;
  std::int32_t count = -1;
  // No page has been selected yet, so this reads page 1.
  ASSERT_EQ(seal.GetSignatureCount(tiff, count), kOk);  // page 1 until another is selected
  EXPECT_EQ(count, 2);

  const TableEntry* expected[] = {&kRecordEntry, &kContainerEntry};
  for (std::int32_t i = 0; i < 2; ++i) {
    Bytes data;
    std::string identity, time;
    std::optional<std::int32_t> status;
    ASSERT_EQ(seal.GetSignatureData(tiff, data, identity, time, status, i), kOk);
    EXPECT_EQ(data, expected[i]->data);
    // Identity comes back padded to the full 30 bytes.
    EXPECT_EQ(identity.size(), 30u);
    EXPECT_EQ(identity.substr(0, 19), expected[i]->identity);
    EXPECT_EQ(time, expected[i]->timeText);
    EXPECT_EQ(status, static_cast<std::int32_t>(expected[i]->status));
    MarkRect rect;
    ASSERT_EQ(seal.GetSignatureRect(tiff, i, rect), kOk);
    const std::int32_t* r = expected[i]->rect;
    EXPECT_EQ(rect, (MarkRect{r[0], r[1], r[2], r[3]}));
  }

  // Page 2 has no table and gives 0; page 3 has one entry.
  ASSERT_EQ(seal.SelectPage(2), kOk);
  ASSERT_EQ(seal.GetSignatureCount(tiff, count), kOk);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(seal.SelectPage(3), kOk);
  ASSERT_EQ(seal.GetSignatureCount(tiff, count), kOk);
  EXPECT_EQ(count, 1);

  Bytes data = {9};
  std::string identity = "x", time = "y";
  std::optional<std::int32_t> status = 5;
  // Page 3 holds only index 0, so -1, 1 and 998 are all refused.
  for (std::int32_t index : {-1, 1, 998}) {
    EXPECT_EQ(seal.GetSignatureData(tiff, data, identity, time, status, index), kInvalidArg);
    // A refused index also clears every output, including the optional status.
    EXPECT_TRUE(data.empty() && identity.empty() && time.empty() && !status.has_value());
  }
  // SelectPage does not consult the file, so a missing page only fails on the next call, which
  // leaves the count untouched.
  ASSERT_EQ(seal.SelectPage(4), kOk);  // no such page: the calls on it fail
  count = -1;
  EXPECT_LT(seal.GetSignatureCount(tiff, count), 0);
  EXPECT_EQ(count, -1);
  // Page 0 is refused immediately.
  EXPECT_EQ(seal.SelectPage(0), kInvalidArg);
  // An empty block fails as well.
  EXPECT_LT(seal.GetSignatureCount(GlobalBlock(), count), 0);
}

TEST(LibtiffTiffSeal, EmbeddedPdfAtIndex999) {
  LibtiffTiffSeal seal;
  // The page selection has no effect on index kEmbeddedPdfIndex.
  ASSERT_EQ(seal.SelectPage(2), kOk);  // the PDF is the document's, not the page's
  Bytes data;
  std::string identity, time;
  std::optional<std::int32_t> status;
  ASSERT_EQ(seal.GetSignatureData(Tiff(SignedSpec()), data, identity, time, status, kEmbeddedPdfIndex), kOk);
  EXPECT_EQ(data, kPdf);
  EXPECT_EQ(status, kEmbeddedPdfStatus);

  test::TiffSpec without = SignedSpec();
  without.embeddedPdf.reset();
  // Without the PDF tag the call fails and clears data and status.
  EXPECT_LT(seal.GetSignatureData(Tiff(without, "nopdf.tif"), data, identity, time, status,
                                  kEmbeddedPdfIndex), 0);
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(status.has_value());
}

// Flips one byte of the first occurrence of `what` in `bytes`.
Bytes Flipped(Bytes bytes, const Bytes& what) {
  // Changes the low bit of the byte after the match start. Uncompressed strips keep pixel and
  // table bytes verbatim, so the match lands in image or table data.
  auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
  EXPECT_NE(at, bytes.end());
  if (at != bytes.end()) *(at + 1) ^= 0x01;
  return bytes;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Many pages larger than the reads of the directories: pages are reached in
// any order, the count is tiffinfo's, the digest of the file as read from
// disk holds until one image byte changes, and its check can be stopped.
TEST(LibtiffTiffSeal, ManyLargePagesFromTheFile) {
  // 40 pages of 300x250 give 3,000,000 pixel bytes, several megabytes' worth of progress reports.
  test::TiffSpec spec;
  spec.pages.resize(40);
  for (std::size_t p = 0; p < spec.pages.size(); ++p) {
    spec.pages[p].width = 300;
    spec.pages[p].height = 250;
    // Tables sit on 0-based pages 3, 10, 17, 24, 31 and 38, which are pages 4, 11, 18, ... when
    // counted from 1.
    if (p % 7 == 3) spec.pages[p].table = test::SignatureTable({kRecordEntry});
  }
  std::string path = test::ProcessTempDir() / "large.tif";
  Bytes bytes = test::WriteTiff(spec, path);
  EXPECT_EQ(test::Run("test \"$(tiffinfo '" + path + "' 2>/dev/null | grep -c 'TIFF Directory')\" = 40"), 0);

  GlobalBlock tiff(OpenedDocument::Open(path));
  ASSERT_EQ(tiff.PageCount(), 40);
  LibtiffTiffSeal seal;
  std::vector<std::int32_t> order(40);
  // Since 17 and 40 share no factor, (p * 17) % 40 hits 0..39 once each. Order starts 40, 23, 6,
  // 29, a permutation of 1..40.
  for (std::int32_t p = 0; p < 40; ++p) order[static_cast<std::size_t>(p)] = 40 - (p * 17) % 40;
  for (std::int32_t page : order) {
    ASSERT_EQ(seal.SelectPage(page), kOk);
    std::int32_t count = -1;
    ASSERT_EQ(seal.GetSignatureCount(tiff, count), kOk) << page;
    EXPECT_EQ(count, (page - 1) % 7 == 3 ? 1 : 0) << page;
  }
  // Stopped at its second report, the check keeps nothing: the next one
  // hashes again, reporting every megabyte up to the file's size, and the
  // one after that answers at once.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  std::size_t stopAt = 2;
  auto watch = [&](std::uint64_t done, std::uint64_t total) {
    reports.emplace_back(done, total);
    // Returning false cancels the check at report number stopAt. A stopAt of 0 never equals the
    // size after emplace, so it never cancels.
    return reports.size() != stopAt;
  };
  std::int32_t result = -1;
  EXPECT_EQ(seal.CheckTiff(tiff, result, watch), kOperationCancelled);
  // Cancelling leaves result as it was.
  EXPECT_EQ(result, -1);
  EXPECT_EQ(reports.size(), 2u);
  reports.clear();
  stopAt = 0;
  ASSERT_EQ(seal.CheckTiff(tiff, result, watch), kOk);
  EXPECT_EQ(result, kTiffIntact);
  ASSERT_GE(reports.size(), 4u) << "a file of " << bytes.size() << " bytes";
  // Progress must strictly rise and always name the file's size as the total.
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_LT(reports[i - 1].first, reports[i].first);
    EXPECT_EQ(reports[i].second, bytes.size());
  }
  EXPECT_EQ(reports.back().first, bytes.size());
  reports.clear();
  result = -1;
  ASSERT_EQ(seal.CheckTiff(tiff, result, watch), kOk);
  EXPECT_EQ(result, kTiffIntact);
  EXPECT_TRUE(reports.empty());

  // The first 16 pixel bytes of page 38. Whichever place they first appear is flipped, which
  // changes hashed image data either way.
  Bytes pixels = test::PagePixels(spec.pages[37], 37);
  pixels.resize(16);
  WriteBytes(path, Flipped(bytes, pixels));
  result = -1;
  // A freshly opened block carries nothing from the earlier checks.
  ASSERT_EQ(seal.CheckTiff(GlobalBlock(OpenedDocument::Open(path)), result), kOk);
  EXPECT_EQ(result, kTiffModified);
}

TEST(LibtiffTiffSeal, CheckTiffAnswers) {
  test::TiffSpec signed_spec = SignedSpec();
  Bytes intact = test::WriteTiff(signed_spec, test::ProcessTempDir() / "check.tif");
  Bytes page2 = test::PagePixels(signed_spec.pages[1], 1);
  // Twelve bytes are enough to locate page 2's pixels in the file.
  page2.resize(12);

  auto with = [&](auto change) {
    test::TiffSpec spec = SignedSpec();
    change(spec);
    return test::WriteTiff(spec, test::ProcessTempDir() / "variant.tif");
  };
  Bytes big_endian = with([](test::TiffSpec& s) { s.bigEndian = true; });
  // Half the file: directories or strips are cut off.
  Bytes truncated(intact.begin(), intact.begin() + static_cast<std::ptrdiff_t>(intact.size() / 2));

  struct Case {
    const char* what;
    Bytes tiff;
    std::int32_t result;
  } cases[] = {
      {"intact", intact, kTiffIntact},
      {"image byte changed", Flipped(intact, page2), kTiffModified},
      {"table byte changed", Flipped(intact, kRecordEntry.data), kTiffModified},
      {"wrong digest", with([](test::TiffSpec& s) { s.digest = test::Digest::kWrong; }), kTiffModified},
      {"no digest", with([](test::TiffSpec& s) { s.digest = test::Digest::kMissing; }), kTiffNotSigned},
      {"no table", with([](test::TiffSpec& s) { s.pages[0].table.reset(); s.pages[2].table.reset(); }),
       kTiffNotSigned},
      {"big-endian", big_endian, kTiffInvalid},
      {"cut in half", truncated, kTiffInvalid},
      {"a PDF", ToBytes("%PDF-1.4\n%%EOF\n"), kTiffInvalid},
  };
  LibtiffTiffSeal seal;
  for (auto& c : cases) {
    // The same answer for the bytes in memory and for the file they are in,
    // that one watched: a check that got through reports the whole file.
    std::string path = test::ProcessTempDir() / "case.tif";
    WriteBytes(path, c.tiff);
    std::int32_t result = -1;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    auto watch = [&](std::uint64_t done, std::uint64_t total) {
      reports.emplace_back(done, total);
      return true;
    };
    EXPECT_EQ(seal.CheckTiff(GlobalBlock(OpenedDocument::Open(path)), result, watch), kOk) << c.what;
    EXPECT_EQ(result, c.result) << c.what << ", from the file";
    // Invalid files need not report progress before the answer.
    if (c.result != kTiffInvalid) {
      ASSERT_FALSE(reports.empty()) << c.what;
      EXPECT_EQ(reports.back().first, c.tiff.size()) << c.what;
      EXPECT_EQ(reports.back().second, c.tiff.size()) << c.what;
    }
    result = -1;
    // The same bytes are checked from memory and must give the same answer.
    EXPECT_EQ(seal.CheckTiff(GlobalBlock(std::move(c.tiff)), result), kOk) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
  std::int32_t result = -1;
  // An empty block is an error and leaves result untouched.
  EXPECT_LT(seal.CheckTiff(GlobalBlock(), result), 0);
  EXPECT_EQ(result, -1);
}

TEST(TiffSignatureTable, HostileLengthsAreRefused) {
  Bytes good = test::SignatureTable({kRecordEntry, kContainerEntry});
  auto patched = [&](std::size_t offset, std::uint32_t value) {
    Bytes t = good;
    WriteU32(t.data() + offset, value);
    return t;
  };
  // The count fills bytes 0-3, so the first data length starts at 4.
  const std::size_t first_length = 4;
  // Count, data length, data and the 30-byte identity come first. With 15 record bytes this gives
  // offset 53.
  const std::size_t first_time_length = 4 + 4 + kRecordEntry.data.size() + 30;
  Bytes time_too_long = good;
  // A time length of 255 is more than the rest of the table holds.
  time_too_long[first_time_length] = 0xff;
  Bytes with_tail = good;
  // Trailing bytes after the last entry are tolerated.
  with_tail.insert(with_tail.end(), {1, 2, 3});

  struct Case {
    const char* what;
    Bytes table;
    std::optional<std::size_t> entries;
  } cases[] = {
      {"as written", good, 2},
      {"bytes after the last entry", with_tail, 2},
      {"count 0", Bytes{0, 0, 0, 0}, 0},
      {"count larger than the table", patched(0, 3), std::nullopt},
      {"count 0xffffffff", patched(0, 0xffffffff), std::nullopt},
      {"data length past the end", patched(first_length, 100000), std::nullopt},
      {"data length 0xffffffff", patched(first_length, 0xffffffff), std::nullopt},
      {"time length past the end", time_too_long, std::nullopt},
      {"cut before the last status", Bytes(good.begin(), good.end() - 1), std::nullopt},
      {"shorter than a count", Bytes{1, 0}, std::nullopt},
  };
  // Every truncated or overflowing length must refuse the whole table, not yield fewer entries.
  for (const auto& c : cases) {
    auto parsed = ParseSignatureTable(c.table);
    ASSERT_EQ(parsed.has_value(), c.entries.has_value()) << c.what;
    if (parsed) {
      EXPECT_EQ(parsed->size(), *c.entries) << c.what;
    }
  }

  // Through the component: the page with a lying table fails, the check still answers.
  test::TiffSpec spec = SignedSpec();
  // The fixture hashes the table bytes as given, so the digest still matches and the check answers
  // intact while the count fails.
  spec.pages[0].table = patched(0, 0x7fffffff);
  GlobalBlock tiff = Tiff(spec, "lying.tif");
  LibtiffTiffSeal seal;
  std::int32_t count = -1;
  EXPECT_LT(seal.GetSignatureCount(tiff, count), 0);
  std::int32_t result = -1;
  EXPECT_EQ(seal.CheckTiff(tiff, result), kOk);
  EXPECT_EQ(result, kTiffIntact);
}

}  // namespace
// Found by fuzzing: a signature table tag stated with a type code outside
// libtiff's list (1031) was read into the type enum.
TEST(LibtiffTiffSeal, TagWithAnUnknownTypeCodeIsNoTable) {
  // Only non-negative returns are required. The data reads, capped at 10, have to complete without
  // a crash and their results are ignored.
  std::ifstream in(kv::test::TestDataDir() + "/fuzz/tiff-unknown-tag-type.tif", std::ios::binary);
  ASSERT_TRUE(in);
  GlobalBlock tiff{Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
  LibtiffTiffSeal seal;
  std::int32_t check = -1;
  EXPECT_GE(seal.CheckTiff(tiff, check), 0);
  ASSERT_GE(seal.SelectPage(1), 0);
  std::int32_t count = -1;
  if (seal.GetSignatureCount(tiff, count) >= 0) {
    for (std::int32_t i = 0; i < count && i < 10; ++i) {
      Bytes data;
      std::string identity, timeText;
      std::optional<std::int32_t> status;
      seal.GetSignatureData(tiff, data, identity, timeText, status, i);
    }
  }
}

}  // namespace kv

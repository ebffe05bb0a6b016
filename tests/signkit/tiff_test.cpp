// TIFFs from descriptions, read back with libtiff and checked with tiffinfo,
// openssl and qpdf.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <zlib.h>

#include <memory>

#include "base/hex.h"
#include "kit_harness.h"

namespace kv::kittest {
namespace {

// Deleter that lets a unique_ptr close the TIFF handle on every return path of ReadTiff.
struct TiffClose {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

// One signature-table entry: the record bytes, the 30-byte identity, the length-prefixed time
// text, four signed rectangle values and a status word.
struct TableEntry {
  Bytes data;
  std::string identity, time;
  std::int32_t rect[4] = {};
  std::uint32_t status = 0;
};

struct PageData {
  Bytes strips;  // raw strip bytes in strip order
  Bytes table;   // tag 65100 as stored
  std::vector<TableEntry> entries;
};

// pdf and digest come from the first page's directory only; they are empty when those tags are
// absent.
struct TiffData {
  std::vector<PageData> pages;
  Bytes pdf, digest;
};

// Uses the count-and-pointer form of TIFFGetField and copies the bytes out, since the pointer
// points into libtiff's memory; a missing tag gives an empty result.
Bytes Tag(TIFF* t, uint32_t tag) {
  uint32_t count = 0;
  void* data = nullptr;
  if (TIFFGetField(t, tag, &count, &data) != 1 || !data) return {};
  auto* p = static_cast<const std::uint8_t*>(data);
  return Bytes(p, p + count);
}

// A strict reader of the signature table: every length must fit.
bool ParseTable(ByteSpan t, std::vector<TableEntry>* out) {
  // Layout: a 32-bit entry count; then for each entry a 32-bit length, that many data bytes, 30
  // identity bytes, a one-byte text length, the text, four 32-bit rectangle values and a 32-bit
  // status. An entry with 100 data bytes and a 20-character text takes 4 + 100 + 30 + 1 + 20 + 16
  // + 4 = 175 bytes.
  std::size_t pos = 0;
  auto need = [&](std::size_t n) { return pos + n <= t.size(); };
  if (!need(4)) return false;
  std::uint32_t count = ReadU32(&t[pos]);
  pos += 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    TableEntry e;
    if (!need(4)) return false;
    std::uint32_t len = ReadU32(&t[pos]);
    pos += 4;
    // len + 31 covers the data, the 30 identity bytes and the text-length byte read just after
    // them.
    if (!need(len + 31)) return false;
    e.data.assign(t.begin() + static_cast<std::ptrdiff_t>(pos), t.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += len;
    e.identity = std::string(AsText(t.subspan(pos, 30)));
    pos += 30;
    std::size_t tlen = t[pos++];
    // tlen + 20 covers the text, the 16 rectangle bytes and the 4-byte status.
    if (!need(tlen + 20)) return false;
    e.time = std::string(AsText(t.subspan(pos, tlen)));
    pos += tlen;
    for (int k = 0; k < 4; ++k, pos += 4) e.rect[k] = static_cast<std::int32_t>(ReadU32(&t[pos]));
    e.status = ReadU32(&t[pos]);
    pos += 4;
    out->push_back(std::move(e));
  }
  // Bytes left over after the last entry also make the table invalid.
  return pos == t.size();
}

std::optional<TiffData> ReadTiff(const std::string& path) {
  // Silences warnings, such as libtiff's notes on the private tags 65100 to 65102.
  TIFFSetWarningHandler(nullptr);
  std::unique_ptr<TIFF, TiffClose> t(TIFFOpen(path.c_str(), "r"));
  if (!t) return std::nullopt;
  TiffData d;
  do {
    PageData page;
    tstrip_t strips = TIFFNumberOfStrips(t.get());
    for (tstrip_t s = 0; s < strips; ++s) {
      // Strips are read raw, still compressed, because the digest is taken over the stored bytes.
      tmsize_t size = TIFFRawStripSize(t.get(), s);
      Bytes buf(static_cast<std::size_t>(size));
      // A short read of any strip makes the whole file count as unreadable.
      if (TIFFReadRawStrip(t.get(), s, buf.data(), size) != size) return std::nullopt;
      page.strips.insert(page.strips.end(), buf.begin(), buf.end());
    }
    page.table = Tag(t.get(), 65100);
    // A page with no table tag is allowed; a table that is present must parse exactly.
    if (!page.table.empty() && !ParseTable(page.table, &page.entries)) return std::nullopt;
    if (d.pages.empty()) {
      d.pdf = Tag(t.get(), 65101);
      d.digest = Tag(t.get(), 65102);
    }
    d.pages.push_back(std::move(page));
  } while (TIFFReadDirectory(t.get()));
  return d;
}

// Each call writes over spec.json and out.tif in the same folder.
RunResult MakeTiff(const TempDir& dir, const std::string& json) {
  WriteFile(dir / "spec.json", json);
  return Kit("tiff --spec " + Quote(dir / "spec.json") + " --out " + Quote(dir / "out.tif") + " " +
             SharedKeys::Get().KeyArgs());
}

std::string OpensslSha256Hex(const TempDir& dir, ByteSpan data) {
  WriteFile(dir / "digest-input.bin", data);
  RunResult r = Shell("openssl dgst -sha256 -r " + Quote(dir / "digest-input.bin"));
  // With -r the digest line starts with the 64 hex digits of the SHA-256 value.
  return r.output.substr(0, 64);
}

// Page 1 holds an encrypted and a plain record, page 2 is a 300 x 200 page without signatures, and
// page 3 holds one encrypted record with the Blowfish layer and a user name longer than its field.
const char kThreePages[] = R"({"seed": 4, "embedPdf": true, "pages": [
    {"signatures": [
       {"kind": "encrypted-record", "rect": [10, 20, 300, 140], "user": "Anna Berg", "machine": "DESK-1",
        "padSerial": "P-77", "time": "20130415093005", "modelNumber": 29},
       {"kind": "plain-record", "rect": [310, 20, 600, 140], "record": {"format": 8}}]},
    {"width": 300, "height": 200},
    {"signatures": [{"kind": "encrypted-record", "user": "A very long user name", "record": {"blowfish": true}}]}]})";

TEST(Tiff, OpensInTiffinfoAndHoldsTheTablesAsDescribed) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir dir;
  ASSERT_EQ(MakeTiff(dir, kThreePages).status, 0);
  RunResult info = Shell("tiffinfo " + Quote(dir / "out.tif"));
  EXPECT_EQ(info.status, 0) << info.output;
  EXPECT_NE(info.output.find("Image Width: 300 Image Length: 200"), std::string::npos);
  auto tiff = ReadTiff(dir / "out.tif");
  ASSERT_TRUE(tiff);
  ASSERT_EQ(tiff->pages.size(), 3u);
  ASSERT_EQ(tiff->pages[0].entries.size(), 2u);
  EXPECT_TRUE(tiff->pages[1].table.empty());  // no signatures, no tag
  ASSERT_EQ(tiff->pages[2].entries.size(), 1u);

  const TableEntry& first = tiff->pages[0].entries[0];
  // The identity is the user and then the machine, each padded with blanks to 15 characters.
  EXPECT_EQ(first.identity, "Anna Berg      DESK-1         ");
  // The time field joins the pad serial, the time with a two-digit year and the model number with
  // '|'.
  EXPECT_EQ(first.time, "P-77|130415093005|29");
  EXPECT_EQ(std::vector<std::int32_t>(first.rect, first.rect + 4), (std::vector<std::int32_t>{10, 20, 300, 140}));
  EXPECT_EQ(first.status, 0u);
  // A user name longer than 15 characters is cut to fit its half of the identity.
  EXPECT_EQ(tiff->pages[2].entries[0].identity.substr(0, 15), "A very long use");

  // Encrypted record: header with FLAG_ENCRYPTED, payload in RSA blocks whose
  // messages join to a zlib stream.
  ASSERT_GT(first.data.size(), 28u);
  // Both the 0x0200 bit and the encryption bit 0x0004 must be set.
  EXPECT_EQ(ReadU16(&first.data[10]) & 0x0204, 0x0204);
  ByteSpan payload = ByteSpan(first.data).subspan(28);
  ASSERT_EQ(payload.size() % 256, 0u);
  Bytes plain = OpensslDecrypt(dir, payload);
  Bytes stream(1 << 20);
  uLongf size = stream.size();
  EXPECT_EQ(uncompress(stream.data(), &size, plain.data(), plain.size()), Z_OK);

  // Plain record: format 8, not encrypted, inflates as it stands.
  const TableEntry& second = tiff->pages[0].entries[1];
  EXPECT_EQ(ReadU32(&second.data[0]), 8u);
  EXPECT_EQ(ReadU16(&second.data[10]) & 0x0004, 0);
  size = stream.size();
  // A plain record is inflated straight from the byte after its 28-byte header.
  EXPECT_EQ(uncompress(stream.data(), &size, second.data.data() + 28, second.data.size() - 28), Z_OK);
}

TEST(Tiff, DigestCoversStripsThenTablesAndCanBeMadeWrong) {
  TempDir dir;
  ASSERT_EQ(MakeTiff(dir, kThreePages).status, 0);
  auto tiff = ReadTiff(dir / "out.tif");
  ASSERT_TRUE(tiff);
  Bytes input;
  // The digest input is the raw strips of every page in page order, then every page's table in
  // page order; pages without a table add nothing.
  for (const PageData& p : tiff->pages) input.insert(input.end(), p.strips.begin(), p.strips.end());
  for (const PageData& p : tiff->pages) input.insert(input.end(), p.table.begin(), p.table.end());
  ASSERT_EQ(tiff->digest.size(), 32u);
  EXPECT_EQ(ToHex(tiff->digest, false), OpensslSha256Hex(dir, input));

  std::string wrong = kThreePages;
  // Inserting at index 1 puts the option right after the opening brace, which keeps the JSON
  // valid.
  wrong.insert(1, R"("wrongDigest": true, )");
  ASSERT_EQ(MakeTiff(dir, wrong).status, 0);
  auto bad = ReadTiff(dir / "out.tif");
  ASSERT_TRUE(bad);
  EXPECT_NE(ToHex(bad->digest, false), OpensslSha256Hex(dir, input));

  // With digest off and no embedPdf, both file-level tags must be absent; the empty signature
  // takes the kit's defaults.
  ASSERT_EQ(MakeTiff(dir, R"({"digest": false, "pages": [{"signatures": [{}]}]})").status, 0);
  auto none = ReadTiff(dir / "out.tif");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->digest.empty());
  EXPECT_TRUE(none->pdf.empty());
}

TEST(Tiff, ContainerSignaturesCarryStatus94913AndTheirTexts) {
  TempDir dir;
  ASSERT_EQ(MakeTiff(dir, R"({"pages": [{"signatures": [
      {"kind": "container", "padSerial": "S-9", "machine": "HOST-3", "modelNumber": 5,
       "time": "20130415093005"}]}]})")
                .status,
            0);
  auto tiff = ReadTiff(dir / "out.tif");
  ASSERT_TRUE(tiff);
  ASSERT_EQ(tiff->pages[0].entries.size(), 1u);
  const TableEntry& e = tiff->pages[0].entries[0];
  // A container signature must carry the fixed status 94913.
  EXPECT_EQ(e.status, 94913u);
  ASSERT_EQ(e.data.size() % 256, 0u);
  // A container entry has no 28-byte record header: its data is only RSA blocks that decrypt to
  // the container text.
  std::string plain(AsText(OpensslDecrypt(dir, e.data)));
  EXPECT_NE(plain.find("<PADSERIALNUMBER>S-9</PADSERIALNUMBER>"), std::string::npos);
  EXPECT_NE(plain.find("<MACHINE>HOST-3</MACHINE>"), std::string::npos);
  EXPECT_NE(plain.find("<TIMESTAMP>15.04.2013 09:30:05 GMT</TIMESTAMP>"), std::string::npos);
  EXPECT_NE(plain.find("<PADMODELNUMBER>5</PADMODELNUMBER>"), std::string::npos);
  // The model number must come before the record tag, and the text must end with the record's
  // closing tag.
  EXPECT_LT(plain.find("<PADMODELNUMBER>"), plain.find("<SIGN_DATA>"));
  EXPECT_TRUE(plain.ends_with("</SIGN_DATA>"));
}

TEST(Tiff, EmbeddedPdfIsASignedPdf) {
  TempDir dir;
  ASSERT_EQ(MakeTiff(dir, kThreePages).status, 0);
  auto tiff = ReadTiff(dir / "out.tif");
  ASSERT_TRUE(tiff);
  ASSERT_GT(tiff->pdf.size(), 8u);
  // Tag 65101 must hold a whole PDF, checked by its header here and by qpdf and pdfsig below.
  EXPECT_EQ(std::string(AsText(tiff->pdf).substr(0, 7)), "%PDF-1.");
  WriteFile(dir / "embedded.pdf", tiff->pdf);
  EXPECT_EQ(Shell("qpdf --check " + Quote(dir / "embedded.pdf")).status, 0);
  EXPECT_NE(Shell("pdfsig -nocert " + Quote(dir / "embedded.pdf")).output.find("Signature is Valid."),
            std::string::npos);
}

}  // namespace
}  // namespace kv::kittest

/*
 * Tests QpdfPdfSeal2 against PDFs built in memory. SealDocument makes four seal fields that differ
 * in record filter, info encoding and field nesting. ExpectSeals checks the count and, for the
 * first three fields, the record bytes and UTF-8 info. The tests add an encrypted copy, an
 * undecodable and an oversized record, and out-of-range indexes. They also check that
 * GetFieldDataAndPlace agrees with the document engine's FieldRectangle on rotated pages, and
 * cover the SealTextToUtf8 conversions.
 */
#include <gtest/gtest.h>

#include "components/component_status.h"
#include "components/field_rectangle.h"
#include "components/qpdf_document_engine.h"
#include "components/qpdf_pdf_seal.h"
#include "pdf_builder.h"

namespace kv {
namespace {

using test::PdfBuilder;

// Indirect reference text: Ref(7) is "7 0 R".
std::string Ref(int n) { return std::to_string(n) + " 0 R"; }

// Deterministic bytes that cover many values, zero among them, so a record comparison catches any
// changed byte; for example, byte 0 is 11 and byte 1 is (37 + 11) & 0xff = 48.
std::string Binary(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 37 + 11) & 0xff);
  return bytes;
}

// The 300-byte record is stored deflated under seal1, the 45-byte one plain under seal2 and seal3.
const std::string kRecord1 = Binary(300);
const std::string kRecord2 = Binary(45);

// Seal fields at indexes 0 "seal1" (deflated record, UTF-8 info), 1
// "form.seal2" (plain record, UTF-16BE info), 2 "seal3" (UTF-16LE info in a
// literal string) and 3 "seal4" (a record qpdf cannot decode); "plain" is
// signed without a record and takes no part. The first two also carry Base64
// in angle brackets ahead of the seal entries, unless `clean_hex`: qpdf reads
// that as a broken hex string, and the seal entries must survive it.
std::string SealDocument(bool clean_hex = false) {
  // The encryption test passes clean_hex, so the qpdf command line rewrites a file without the
  // broken hex string.
  const std::string ciphered = clean_hex ? "/CipheredData <48656c6c6f> " : "/CipheredData <SGVs+/bG8=> ";
  PdfBuilder pdf;
  int page = pdf.Reserve();
  int r1 = pdf.Add(test::StreamObject("/Filter /FlateDecode", test::Deflate(kRecord1)));
  int r2 = pdf.Add(test::StreamObject("", kRecord2));
  // JBIG2Decode over bytes that are not JBIG2 gives seal4 a record stream that cannot be decoded.
  int r4 = pdf.Add(test::StreamObject("/Filter /JBIG2Decode", "not jbig2"));
  int seal1 = pdf.Add("<< /FT /Sig /T (seal1) /V << /Filter /Adobe.PPKLite " + ciphered +
                      "/ValdroneSealRecord " + Ref(r1) +
                      " /ValdroneSealInfo (<SIGNATURE_INFO><USER>J\\303\\266rg</USER></SIGNATURE_INFO>) >> >>");
  // "plain" has /Contents but no record entry, and "text" below is /FT /Tx; neither is counted,
  // which leaves a count of 4.
  int plain = pdf.Add("<< /FT /Sig /T (plain) /V << /Filter /Adobe.PPKLite /Contents <00> >> >>");
  // The form object is reserved so that seal2 can name it as /Parent before its body exists; Set
  // writes that body once seal2's number is known.
  int form = pdf.Reserve();
  // Unlike the other seals, seal2's /V is an indirect dictionary.
  int seal2 = pdf.Add("<< /FT /Sig /T (seal2) /Parent " + Ref(form) + " /V " +
                      Ref(pdf.Add("<< " + ciphered + "/ValdroneSealRecord " + Ref(r2) +
                                  " /ValdroneSealInfo <FEFF003C0041003E004AD83DDE00> >>")) +
                      " >>");
  pdf.Set(form, "<< /T (form) /Kids [" + Ref(seal2) + "] >>");
  int seal3 = pdf.Add("<< /FT /Sig /T (seal3) /V << /ValdroneSealRecord " + Ref(r2) +
                      " /ValdroneSealInfo (\\377\\376<\\000x\\000>\\000) >> >>");
  int seal4 = pdf.Add("<< /FT /Sig /T (seal4) /V << /ValdroneSealRecord " + Ref(r4) + " >> >>");
  int text = pdf.Add("<< /FT /Tx /T (text) /V << /ValdroneSealRecord " + Ref(r2) + " >> >>");
  // The field list holds six entries; form stands in for seal2, and seals are numbered in this
  // order: seal1 0, seal2 1, seal3 2, seal4 3.
  int root = test::AddCatalog(pdf, {page}, {test::PageSpec{}},
                              Ref(seal1) + " " + Ref(plain) + " " + Ref(form) + " " + Ref(seal3) +
                                  " " + Ref(seal4) + " " + Ref(text));
  return pdf.Build(root);
}

void ExpectSeals(const std::string& path) {
  QpdfPdfSeal2 seal;
  // Out values start at -1, so a call that never writes them fails the checks.
  std::int32_t count = -1;
  ASSERT_EQ(seal.GetFieldCount(path, count), kOk);
  // seal4 counts even though its record cannot be decoded; only indexes 0 to 2 are read back
  // below.
  EXPECT_EQ(count, 4);

  struct Case {
    std::int32_t index;
    std::string record;
    std::string info;
  } cases[] = {
      {0, kRecord1, "<SIGNATURE_INFO><USER>J\xc3\xb6rg</USER></SIGNATURE_INFO>"},
      {1, kRecord2, "<A>J\xf0\x9f\x98\x80"},  // a surrogate pair
      {2, kRecord2, "<x>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    Bytes record;
    std::int32_t size = -1;
    ASSERT_EQ(seal.GetFieldData(path, c.index, record, size), kOk);
    EXPECT_EQ(record, ToBytes(c.record));
    EXPECT_EQ(size, static_cast<std::int32_t>(c.record.size()));
    std::string info;
    std::int32_t length = -1;
    ASSERT_EQ(seal.GetFieldInfo(path, info, c.index, length), kOk);
    EXPECT_EQ(info, c.info);
    // The length is the UTF-8 byte count, not the character count.
    EXPECT_EQ(length, static_cast<std::int32_t>(c.info.size()));
  }
}

TEST(QpdfPdfSeal2, EncryptedDocumentIsReadThroughQpdf) {
  std::string clean = test::WriteTemp("seal-clean.pdf", SealDocument(true));
  std::string encrypted = test::ProcessTempDir() / "seal-encrypted.pdf";
  // The clean file is encrypted with an empty user password and 256-bit keys; an exit status of 0
  // means the encrypted copy exists.
  ASSERT_EQ(test::Run("qpdf --encrypt '' owner 256 -- '" + clean + "' '" + encrypted + "' 2>/dev/null"), 0);
  ExpectSeals(clean);
  ExpectSeals(encrypted);
}

TEST(QpdfPdfSeal2, CountsRecordsAndReadsThem) {
  std::string path = test::WriteTemp("seal.pdf", SealDocument());
  ExpectSeals(path);
  QpdfPdfSeal2 seal;
  std::int32_t count = -1;

  // A record qpdf cannot decode is no record; the info call still answers.
  Bytes record = {1, 2, 3};
  std::int32_t size = -1;
  EXPECT_LT(seal.GetFieldData(path, 3, record, size), 0);
  EXPECT_TRUE(record.empty());
  EXPECT_EQ(size, -1);
  std::string info = "stale";
  std::int32_t length = -1;
  EXPECT_EQ(seal.GetFieldInfo(path, info, 3, length), kOk);
  EXPECT_EQ(info, "");

  // -1 and 4 lie just outside the valid indexes 0 to 3.
  for (std::int32_t index : {-1, 4, 999}) {
    EXPECT_EQ(seal.GetFieldData(path, index, record, size), kInvalidArg);
    EXPECT_EQ(seal.GetFieldInfo(path, info, index, length), kInvalidArg);
  }
  EXPECT_LT(seal.GetFieldCount(test::ProcessTempDir() / "missing.pdf", count), 0);
  // Neither a missing file nor a short file that is not a PDF gives a count.
  EXPECT_LT(seal.GetFieldCount(test::WriteTemp("not.pdf", "II*\0"), count), 0);
}

TEST(QpdfPdfSeal2, RecordOverTheSizeBoundFails) {
  // 80 MiB of zeros deflate to some 80 KiB.
  PdfBuilder pdf;
  int page = pdf.Reserve();
  // 80u << 20 is 83,886,080 zero bytes; decoding would exceed the record size bound, so the call
  // fails and leaves the record empty.
  int bomb = pdf.Add(test::StreamObject("/Filter /FlateDecode", test::Deflate(std::string(80u << 20, '\0'))));
  int field = pdf.Add("<< /FT /Sig /T (bomb) /V << /ValdroneSealRecord " + Ref(bomb) + " >> >>");
  std::string path = test::WriteTemp("bomb.pdf", pdf.Build(test::AddCatalog(pdf, {page}, {test::PageSpec{}}, Ref(field))));
  QpdfPdfSeal2 seal;
  Bytes record;
  std::int32_t size = -1;
  EXPECT_LT(seal.GetFieldData(path, 0, record, size), 0);
  EXPECT_TRUE(record.empty());
}

// The seal component's place of a field and the document engine's field
// rectangle are two roads to the same mark.
TEST(QpdfPdfSeal2, PlaceAgreesWithTheEngineRectangle) {
  std::string path = test::WriteTemp("seal-rotated.pdf", test::RotatedFieldsDocument());
  QpdfPdfSeal2 seal;
  QpdfDocumentEngine engine;
  // LoadFromFile reports success as 1, not as kOk.
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  std::int32_t count = 0;
  ASSERT_EQ(seal.GetFieldCount(path, count), kOk);
  ASSERT_EQ(count, engine.FormFieldCount());
  for (std::int32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    Bytes record;
    FieldMark place;
    ASSERT_EQ(seal.GetFieldDataAndPlace(path, i, record, place), kOk);
    EXPECT_EQ(record, ToBytes("record " + std::to_string(i)));
    // The seal index counts from 0 and the engine is given i + 1, so both name the same field.
    EXPECT_EQ(place, FieldRectangle(engine, i + 1));
  }
}

// Plain UTF-8 passes through, and a UTF-8 byte-order mark is removed. UTF-16 with either
// byte-order mark is converted with surrogate pairs combined, an unpaired surrogate becomes
// U+FFFD, and a trailing odd byte is dropped.
TEST(QpdfPdfSeal2, TextsBecomeUtf8) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain \xc3\xa4", "plain \xc3\xa4"},
      {"\xef\xbb\xbf<x/>", "<x/>"},
      {std::string("\xfe\xff\x00\x41\xd8\x3d\xde\x00", 8), "A\xf0\x9f\x98\x80"},
      {std::string("\xff\xfe\x41\x00\x3d\xd8\x00\xde", 8), "A\xf0\x9f\x98\x80"},
      {std::string("\xfe\xff\xdc\x00\x00\x42", 6), "\xef\xbf\xbd" "B"},  // lone low surrogate
      {std::string("\xfe\xff\xd8\x3d", 4), "\xef\xbf\xbd"},               // high surrogate at the end
      {std::string("\xfe\xff\x00\x41\x00", 5), "A"},                      // odd byte dropped
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SealTextToUtf8(c.in), c.out);
}

}  // namespace
}  // namespace kv

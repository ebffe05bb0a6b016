// Kit documents read through the reader's components: the document engine,
// the PDF seal component and the TIFF seal component. Both sides were written
// apart from each other from the same format notes.
#include <gtest/gtest.h>

#include "components/field_rectangle.h"
#include "components/libtiff_tiff_seal.h"
#include "components/qpdf_document_engine.h"
#include "components/qpdf_pdf_seal.h"
#include "kit_harness.h"

namespace kv::kittest {
namespace {

std::string MakeDocument(const TempDir& dir, const char* command, const std::string& json, const char* name) {
  WriteFile(dir / "spec.json", json);
  RunResult r = Kit(std::string(command) + " --spec " + Quote(dir / "spec.json") + " --out " + Quote(dir / name) +
                    " " + SharedKeys::Get().KeyArgs());
  EXPECT_EQ(r.status, 0) << r.output;
  return dir / name;
}

// Every signature dictionary of the file as the kit wrote it, in file order.
std::vector<std::string> Dictionaries(std::string_view pdf) {
  std::vector<std::string> out;
  for (std::size_t open = pdf.find("<<\n/Type /Sig"); open != std::string_view::npos;
       open = pdf.find("<<\n/Type /Sig", open + 1))
    out.emplace_back(pdf.substr(open, pdf.find("\n>>", open) + 3 - open));
  return out;
}

TEST(ComponentsRoundTrip, EngineGivesTheDictionariesVerbatimAndTheMarks) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir dir;
  // Page sizes 600 x 800 (unrotated); one field per rotation, the same rectangle.
  std::string path = MakeDocument(dir, "pdf", R"({"pages": [{"width": 600, "height": 800},
      {"width": 600, "height": 800, "rotate": 90}, {"width": 600, "height": 800, "rotate": 180},
      {"width": 600, "height": 800, "rotate": 270}],
      "fields": [
        {"name": "R0", "page": 1, "rect": [100, 200, 300, 250], "value": "bio-angle-base64"},
        {"name": "R90", "page": 2, "rect": [100, 200, 300, 250], "value": "paren-base64", "integrity": "sha1"},
        {"name": "R180", "page": 3, "rect": [100, 200, 300, 250], "method": "standard", "integrity": "detached"},
        {"name": "R270", "page": 4, "rect": [100, 200, 300, 250], "xmlinfo": "escaped"},
        {"name": "Open", "page": 1, "method": "none"}]})", "doc.pdf");
  std::vector<std::string> dicts = Dictionaries(AsText(ReadFile(path)));
  ASSERT_EQ(dicts.size(), 4u);

  QpdfDocumentEngine engine;
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  ASSERT_EQ(engine.FormFieldCount(), 5);
  // Displayed rectangle (left, top, right, bottom from the displayed page's
  // top-left corner) of user-space x 100..300, y 200..250 on a 600 x 800 page.
  struct Expect {
    const char* name;
    MarkRect rect;
  } expect[] = {{"R0", {100, 550, 300, 600}},
                {"R90", {200, 100, 250, 300}},
                {"R180", {300, 200, 500, 250}},
                {"R270", {550, 300, 600, 500}}};
  for (std::int32_t f = 1; f <= 5; ++f) {
    std::string name = engine.FormFieldName(f);
    SCOPED_TRACE(name);
    EXPECT_EQ(engine.FormFieldType(f), 6);
    if (name == "Open") {
      EXPECT_EQ(engine.FormFieldValue(f), "");
      continue;
    }
    std::string value = engine.FormFieldValue(f);
    EXPECT_NE(std::find(dicts.begin(), dicts.end(), value), dicts.end()) << value.substr(0, 200);
    auto mark = FieldRectangle(engine, f);
    ASSERT_TRUE(mark);
    for (const Expect& e : expect)
      if (name == e.name) {
        EXPECT_EQ(mark->rect, e.rect) << mark->rect.left << " " << mark->rect.top << " " << mark->rect.right << " "
                                      << mark->rect.bottom;
      }
  }
}

TEST(ComponentsRoundTrip, SealComponentReadsRecordsInfoAndPlace) {
  TempDir dir;
  std::string path = MakeDocument(dir, "pdf", R"({"pages": [{"width": 600, "height": 800}],
      "fields": [{"name": "S1", "method": "seal", "rect": [100, 200, 300, 250], "user": "Jörg Weiß"},
                 {"name": "Plain", "method": "rsa"},
                 {"name": "S2", "method": "seal", "sealInfo": "utf16", "sealStreamFlate": false,
                  "user": "Jörg Weiß", "record": {"format": 8}}]})", "seal.pdf");
  Bytes pdf = ReadFile(path);
  auto refs = ValuesAfter(AsText(pdf), "/ValdroneSealRecord ", ' ');
  ASSERT_EQ(refs.size(), 2u);
  QpdfPdfSeal2 seal;
  std::int32_t count = 0;
  ASSERT_GE(seal.GetFieldCount(path, count), 0);
  ASSERT_EQ(count, 2);
  for (std::int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    Bytes record;
    FieldMark place;
    ASSERT_GE(seal.GetFieldDataAndPlace(path, i, record, place), 0);
    RunResult stream = Shell("qpdf --show-object=" + refs[static_cast<std::size_t>(i)] + " --filtered-stream-data " +
                             Quote(path));
    EXPECT_EQ(record, ToBytes(stream.output));
    EXPECT_EQ(place.page, 1);
    std::string info;
    std::int32_t length = 0;
    ASSERT_GE(seal.GetFieldInfo(path, info, i, length), 0);
    EXPECT_NE(info.find("<USERID>Jörg Weiß</USERID>"), std::string::npos) << info;
  }
  Bytes record;
  FieldMark place;
  ASSERT_GE(seal.GetFieldDataAndPlace(path, 0, record, place), 0);
  EXPECT_EQ(place.rect, (MarkRect{100, 550, 300, 600}));
}

TEST(ComponentsRoundTrip, TiffSealChecksAndReadsKitTiffs) {
  TempDir dir;
  const std::string pages = R"("pages": [
      {"signatures": [{"rect": [10, 20, 300, 140]}, {"kind": "plain-record", "rect": [310, 20, 600, 140]}]},
      {"width": 300, "height": 200},
      {"signatures": [{"kind": "container", "rect": [5, 6, 7, 8]}]}])";
  LibtiffTiffSeal seal;
  struct Case {
    const char* options;
    std::int32_t check;
  } cases[] = {{R"("embedPdf": true, )", kTiffIntact},
               {R"("wrongDigest": true, )", kTiffModified},
               {R"("digest": false, )", kTiffNotSigned}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::string path = MakeDocument(dir, "tiff", std::string("{") + c.options + pages + "}", "scan.tif");
    GlobalBlock tiff(ReadFile(path));
    std::int32_t result = -1;
    ASSERT_GE(seal.CheckTiff(tiff, result), 0);
    EXPECT_EQ(result, c.check);
  }
  std::string path = MakeDocument(dir, "tiff", std::string(R"({"embedPdf": true, )") + pages + "}", "scan.tif");
  GlobalBlock tiff(ReadFile(path));
  const std::int32_t counts[] = {2, 0, 1};
  for (std::int32_t page = 1; page <= 3; ++page) {
    ASSERT_GE(seal.SelectPage(page), 0);
    std::int32_t count = -1;
    ASSERT_GE(seal.GetSignatureCount(tiff, count), 0);
    EXPECT_EQ(count, counts[page - 1]);
  }
  ASSERT_GE(seal.SelectPage(3), 0);
  Bytes data;
  std::string identity, timeText;
  std::optional<std::int32_t> status;
  ASSERT_GE(seal.GetSignatureData(tiff, data, identity, timeText, status, 0), 0);
  EXPECT_EQ(status, kEncryptedContainerStatus);
  EXPECT_EQ(identity.size(), 30u);
  EXPECT_EQ(timeText, "54000123|130415093005|5");
  MarkRect rect;
  ASSERT_GE(seal.GetSignatureRect(tiff, 0, rect), 0);
  EXPECT_EQ(rect, (MarkRect{5, 6, 7, 8}));
  ASSERT_GE(seal.SelectPage(1), 0);
  ASSERT_GE(seal.GetSignatureData(tiff, data, identity, timeText, status, kEmbeddedPdfIndex), 0);
  EXPECT_EQ(status, kEmbeddedPdfStatus);
  EXPECT_EQ(std::string(AsText(data).substr(0, 7)), "%PDF-1.");
}

}  // namespace
}  // namespace kv::kittest

// The show command over the PDF seal component's fields and over TIFF
// signatures, and the reference capture the viewing dialog may ask for.
#include <gtest/gtest.h>

#include "app/show_signature_data.h"
#include "biometric/pad_models.h"
#include "support/kit_documents.h"

namespace kv {
namespace {

using test::SessionHarness;
using test::SharedKeys;

// The members are appended after a comma, so each caller passes at least one member.
std::string WithRecord(const std::string& members) {
  return std::string(R"({"record": )") + test::kThreePointRecord + ", " + members + "}";
}

// Only the "seal" fields are viewed, and their texts come from the field information. A time of
// "20130415093005" shows as "15.04.2013 09:30:05 GMT", and an empty padModel shows "HW-Type: 58".
TEST(ShowSealFields, TextsComeFromTheFieldsInformationAndTheRecordIsDecrypted) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  SessionHarness h;
  Bytes record = test::KitRecord(h.dir, test::kThreePointRecord);
  std::string pdf = test::KitPdf(h.dir, "seal.pdf", R"({"fields": [)" +
      WithRecord(R"("name": "S1", "method": "seal", "rect": [72, 120, 272, 180], "user": "Jörg Weiß",
                    "machine": "PC-7", "padSerial": "X1", "time": "20130415093005",
                    "padModel": "Valdrone Lumen Pad")") + "," +
      WithRecord(R"("name": "Plain", "method": "rsa", "user": "Not shown")") + "," +
      WithRecord(R"("name": "S2", "method": "seal", "sealInfo": "utf16", "sealStreamFlate": false,
                    "user": "Tom Keller", "time": "20130416081500", "padModel": "")") + "]}");
  ASSERT_TRUE(h.Open(pdf));
  h.UseKitKey();
  ShowSignatureData(*h.session);

  EXPECT_TRUE(h.port.messages.empty());
  ASSERT_EQ(h.port.views.size(), 2u);  // the form field is not among them
  const SignatureView& first = h.port.views[0];
  EXPECT_EQ(first.info.version, "pdfseal 2.0");
  EXPECT_EQ(first.info.timestamp, "15.04.2013 09:30:05 GMT");
  EXPECT_EQ(first.info.padType, "Valdrone Lumen Pad");
  EXPECT_EQ(first.info.user, "Jörg Weiß");
  EXPECT_EQ(first.info.pc, "PC-7");
  EXPECT_EQ(first.info.padId, "X1");
  // PDF seal views get second mode 1, while the TIFF views below get 0.
  EXPECT_EQ(first.secondMode, 1);
  EXPECT_EQ(first.record, record);
  const SignatureView& second = h.port.views[1];
  EXPECT_EQ(second.info.user, "Tom Keller");
  EXPECT_EQ(second.info.padType, "HW-Type: 58");  // no pad model named
  EXPECT_EQ(second.record, record);
  ASSERT_EQ(h.view().marks().size(), 2u);
  // The rectangle's y values are flipped against a page height of 842, so [72, 120, 272, 180]
  // becomes 72, 662, 272, 722.
  EXPECT_EQ(h.view().marks()[0], (FieldMark{1, {72, 842 - 180, 272, 842 - 120}}));

  // With a key that does not open the data, each signature still shows, as
  // one that cannot be decrypted.
  SessionHarness wrong;
  ASSERT_TRUE(wrong.Open(pdf));
  wrong.session->keyFilePath = SharedKeys::Get().p12();
  wrong.session->keyPassword = SecretText("wrong");
  ShowSignatureData(*wrong.session);
  EXPECT_TRUE(wrong.port.messages.empty());
  ASSERT_EQ(wrong.port.views.size(), 2u);
  EXPECT_TRUE(wrong.port.views[0].record.empty());
  EXPECT_EQ(wrong.port.views[0].info.user, "Jörg Weiß");
}

// With a PDF inside, as scans often carry one: the view must still count the
// TIFF's own pages.
std::string Tiff(const std::string& signatures, const std::string& page2 = "") {
  // Builds one page, or a second page when page2 is given.
  return R"({"embedPdf": true, "pages": [{"signatures": [)" + signatures + "]}" +
         (page2.empty() ? "" : R"(, {"signatures": [)" + page2 + "]}") + "]}";
}

TEST(ShowTiffSignatures, EveryKindOfSignatureShowsWithItsTexts) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  SessionHarness h;
  Bytes record = test::KitRecord(h.dir, test::kThreePointRecord);
  const char* signer = R"("user": "Anna Berg", "machine": "FRONTDESK-07", "padSerial": "54000123",
                          "time": "20130415093005", "modelNumber": 29, "rect": [60, 640, 300, 760])";
  std::string tiff = test::KitTiff(h.dir, "scan.tif", Tiff(
      WithRecord(std::string(R"("kind": "encrypted-record", )") + signer) + "," +
      WithRecord(std::string(R"("kind": "container", )") + signer),
      WithRecord(std::string(R"("kind": "plain-record", )") + signer)));
  ASSERT_TRUE(h.Open(tiff));
  // No key is set, so the key dialog is answered once from this queue.
  h.port.keyAnswers.push_back({true, SharedKeys::Get().p12(), test::KitPassword()});
  ShowSignatureData(*h.session);

  EXPECT_TRUE(h.port.messages.empty()) << h.port.messages[0].text;
  EXPECT_EQ(h.port.keyDialogs.size(), 1u);  // asked once: there are encrypted signatures
  ASSERT_EQ(h.port.views.size(), 3u);
  for (const SignatureView& view : h.port.views) {
    EXPECT_EQ(view.info.version, "tiffseal 7.0");
    EXPECT_EQ(view.info.user, "Anna Berg");
    EXPECT_EQ(view.info.pc, "FRONTDESK-07");
    EXPECT_EQ(view.info.padId, "54000123");
    EXPECT_EQ(view.secondMode, 0);
    EXPECT_EQ(view.record, record);
  }
  EXPECT_EQ(h.port.views[0].info.timestamp, "15.04.2013 09:30:05 GMT");
  // The encrypted record's pad type comes from the decrypted record (58), the container's from its
  // modelNumber (29), and the plain record's from TiffModelName.
  EXPECT_EQ(h.port.views[0].info.padType, PadTypeName(58));  // from the rebuilt record
  // A container carries its own time text and model number.
  EXPECT_EQ(h.port.views[1].info.timestamp, "15.04.2013 09:30:05 GMT");
  EXPECT_EQ(h.port.views[1].info.padType, PadTypeName(29));
  EXPECT_EQ(h.port.views[2].info.padType, TiffModelName("29"));
  ASSERT_EQ(h.view().marks().size(), 3u);
  EXPECT_EQ(h.view().marks()[0], (FieldMark{1, {60, 640, 300, 760}}));
  // The plain record sits on the second page.
  EXPECT_EQ(h.view().marks()[2].page, 2);
  EXPECT_FALSE(h.view().currentMark());
}

// Plain, encrypted, plain: the first shows, and the encrypted one fails to decrypt with 2033 and
// ends the walk. Two marks are still expected, with nothing current.
TEST(ShowTiffSignatures, AKeyThatDoesNotMatchEndsTheWalk) {
  SessionHarness h;
  std::string tiff = test::KitTiff(h.dir, "scan.tif", Tiff(
      WithRecord(R"("kind": "plain-record")") + "," + WithRecord(R"("kind": "encrypted-record")") + "," +
      WithRecord(R"("kind": "plain-record")")));
  ASSERT_TRUE(h.Open(tiff));
  h.session->keyFilePath = SharedKeys::Get().p12();
  h.session->keyPassword = SecretText("wrong");
  ShowSignatureData(*h.session);
  EXPECT_EQ(h.port.MessageIds(), std::vector<int>{2033});
  EXPECT_EQ(h.port.views.size(), 1u);
  EXPECT_EQ(h.view().marks().size(), 2u);
  EXPECT_FALSE(h.view().currentMark());
}

// CaptureRequested on the first view asks the pad once. A captured reference adds a comparison
// view with the same record, and Next then goes on to the second signature (3 views) while Cancel
// stops (2). Without a pad answer, 2020 ends the walk after the first view.
TEST(ShowSignatureDialog, ACaptureRequestShowsTheSignatureBesideTheReference) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  test::TempDir dir;
  Bytes reference = test::KitRecord(dir, R"({"format": 10, "hwType": 7, "points": 40})");
  std::string tiff = test::KitTiff(dir, "scan.tif", Tiff(
      WithRecord(R"("kind": "plain-record", "user": "A")") + "," + WithRecord(R"("kind": "plain-record")")));
  struct Case {
    const char* label;
    std::optional<Bytes> reference;
    std::deque<ViewResult> answers;
    std::size_t views;
  } cases[] = {
      // The comparison's own answer decides whether the walk goes on.
      {"captured, then next", reference, {ViewResult::CaptureRequested, ViewResult::Next}, 3},
      {"captured, then cancel", reference, {ViewResult::CaptureRequested, ViewResult::Cancel}, 2},
      {"nothing captured", std::nullopt, {ViewResult::CaptureRequested}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScriptedPort port;
    if (c.reference) port.padAnswers.push_back({PadCaptureAnswer::Result::Captured, *c.reference, {}});
    port.viewAnswers = c.answers;
    SessionComponents components = StandardComponents();
    // The options file is never written, so the default pad type applies.
    components.padOptionsFile = dir / "no-pad-options.ini";
    Session session(port, std::move(components), {dir / "s.ini", false, Language::English});
    session.Initialise(tiff);
    ShowSignatureData(session);
    EXPECT_EQ(port.padRequests.size(), 1u);
    ASSERT_EQ(port.views.size(), c.views);
    EXPECT_TRUE(port.views[0].padConfigured);
    // A cancelled capture is a failed one.
    EXPECT_EQ(port.MessageIds(), c.reference ? std::vector<int>{} : std::vector<int>{2020});
    if (c.reference) {
      const SignatureView& compare = port.views[1];
      EXPECT_TRUE(compare.compare);
      EXPECT_EQ(compare.reference, *c.reference);
      EXPECT_EQ(compare.record, port.views[0].record);
      EXPECT_EQ(compare.info.user, "A");
      EXPECT_EQ(session.referenceSignature, *c.reference);
      // The configured type follows the reference record's hwType of 7.
      EXPECT_EQ(session.configuredPadType, 7);
    }
  }
}

}  // namespace
}  // namespace kv

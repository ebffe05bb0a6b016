// The show command on documents from the signing kit: each road, the texts
// and record of every signature, and every message that ends or continues
// the walk.
#include <gtest/gtest.h>

#include "app/show_signature_data.h"
#include "biometric/pad_models.h"
#include "support/fake_engine.h"
#include "support/kit_documents.h"

namespace kv {
namespace {

using test::KitPassword;
using test::SessionHarness;
using test::SharedKeys;

// Field wraps the caller's members in one field object whose "record" is always the kit's
// three-point record, so every signed field in these tests carries the same record and each view
// is checked against the single record from KitRecord.
std::string Field(const std::string& members) {
  return std::string(R"({"record": )") + test::kThreePointRecord + ", " + members + "}";
}

// Expected holds the field name and then the six info texts, in the order ExpectView compares
// them.
struct Expected {
  std::string field, version, timestamp, padType, user, pc, padId;
};

// ExpectView checks one shown signature: its field name, the six info texts, the raw record bytes,
// and that compare is off; SCOPED_TRACE puts the field name on any failure inside.
void ExpectView(const SignatureView& view, const Expected& e, const Bytes& record) {
  SCOPED_TRACE(e.field);
  EXPECT_EQ(view.field, e.field);
  EXPECT_EQ(view.info.version, e.version);
  EXPECT_EQ(view.info.timestamp, e.timestamp);
  EXPECT_EQ(view.info.padType, e.padType);
  EXPECT_EQ(view.info.user, e.user);
  EXPECT_EQ(view.info.pc, e.pc);
  EXPECT_EQ(view.info.padId, e.padId);
  EXPECT_EQ(view.record, record);
  EXPECT_FALSE(view.compare);
}

// Each test gets a fresh SessionHarness, and SetUp stops it before it starts if the shared key
// pair could not be made.
class ShowFormFields : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SharedKeys::Get().ok()); }
  SessionHarness h;
};

TEST_F(ShowFormFields, EachFieldShowsItsSixTextsAndTheRecordAsSigned) {
  // The bytes the kit writes for the three-point record; every view's record must equal them.
  Bytes record = test::KitRecord(h.dir, test::kThreePointRecord);
  // The four fields differ in how they are stored: the default method with detached integrity, a
  // biometric container with escaped XML information, the standard method, and sd2 on page 2; the
  // two entries in "pages" make that second page exist.
  std::string pdf = test::KitPdf(h.dir, "contract.pdf", R"({"fields": [)" +
      Field(R"("name": "Customer", "rect": [72, 120, 272, 180], "integrity": "detached",
               "user": "Anna Berg", "machine": "FRONTDESK-07", "padSerial": "54000123",
               "time": "20130415093005")") + "," +
      Field(R"("name": "Agent", "value": "bio-paren-base64", "container": "biometric",
               "xmlinfo": "escaped", "user": "Tom Keller", "machine": "AGENCY-02",
               "padSerial": "54000456", "time": "20130415094112")") + "," +
      Field(R"("name": "Witness", "method": "standard", "value": "angle-hex", "user": "Lena Roth",
               "machine": "LEGAL-11", "padSerial": "W-1", "time": "20130415095530")") + "," +
      Field(R"("name": "Pad", "method": "sd2", "page": 2, "user": "Mia Vogel", "machine": "PC-9",
               "padSerial": "S-42", "time": "20130416081500")") +
      R"(], "pages": [{}, {}]})");
  ASSERT_TRUE(h.Open(pdf));
  // UseKitKey supplies the kit's key before the walk, which is why no key dialog is expected at
  // the end.
  h.UseKitKey();
  ShowSignatureData(*h.session);

  // The streamed text is only evaluated when the expectation fails, that is when at least one
  // message exists, so messages[0] is never read from an empty list.
  EXPECT_TRUE(h.port.messages.empty()) << h.port.messages[0].text;
  ASSERT_EQ(h.port.views.size(), 4u);
  // Every field expects the same pad type text, the name PadTypeName gives for 58.
  const std::string pad = PadTypeName(58);
  // The timestamp is the field's "time" in the form D:...+00'00', e.g. 20130415093005 becomes
  // D:20130415093005+00'00'; only this first field expects Adobe.PPKLite as its version, the other
  // three Valdrone.Seal.
  ExpectView(h.port.views[0], {"Customer", "Adobe.PPKLite", "D:20130415093005+00'00'", pad, "Anna Berg",
                               "FRONTDESK-07", "54000123"}, record);
  ExpectView(h.port.views[1], {"Agent", "Valdrone.Seal", "D:20130415094112+00'00'", pad, "Tom Keller",
                               "AGENCY-02", "54000456"}, record);
  ExpectView(h.port.views[2], {"Witness", "Valdrone.Seal", "D:20130415095530+00'00'", pad, "Lena Roth",
                               "LEGAL-11", "W-1"}, record);
  // Pad-library data names its machine in the field's XML information.
  ExpectView(h.port.views[3], {"Pad", "Valdrone.Seal", "D:20130416081500+00'00'", pad, "Mia Vogel",
                               "PC-9", "S-42"}, record);
  // No view is shown in a second mode.
  for (const auto& view : h.port.views) EXPECT_EQ(view.secondMode, 0);

  // Each field is marked while it is shown, in points from the top left of
  // its page (A4, 842 high), and the mark is gone at the end.
  ASSERT_EQ(h.view().marks().size(), 4u);
  // Worked example: the rect [72, 120, 272, 180] on an 842-high page becomes a mark on page 1 from
  // y 842-180=662 to 842-120=722.
  EXPECT_EQ(h.view().marks()[0], (FieldMark{1, {72, 842 - 180, 272, 842 - 120}}));
  EXPECT_EQ(h.view().marks()[3].page, 2);
  EXPECT_FALSE(h.view().currentMark());
  EXPECT_TRUE(h.port.keyDialogs.empty());
}

TEST_F(ShowFormFields, CancelEndsTheWalkAndUnsignedFieldsAreToldAndPassed) {
  // Four fields where the second, with method none, has no signature.
  std::string pdf = test::KitPdf(h.dir, "c.pdf", R"({"fields": [)" + Field(R"("name": "A")") + "," +
                                                     Field(R"("name": "Empty", "method": "none")") + "," +
                                                     Field(R"("name": "B")") + "," + Field(R"("name": "C")") + "]}");
  ASSERT_TRUE(h.Open(pdf));
  h.UseKitKey();
  // The first view is answered Next and the second Cancel: A is shown, Empty is reported as
  // message 2039 with an exclamation icon and the walk goes on, B is shown and cancelled, and C is
  // never reached.
  h.port.viewAnswers = {ViewResult::Next, ViewResult::Cancel};
  ShowSignatureData(*h.session);
  EXPECT_EQ(h.port.MessageIds(), std::vector<int>{2039});
  EXPECT_EQ(h.port.messages[0].icon, BoxIcon::Exclamation);
  ASSERT_EQ(h.port.views.size(), 2u);  // C is never shown
  EXPECT_EQ(h.port.views[1].field, "B");
  EXPECT_EQ(h.view().marks().size(), 3u);  // the unsigned field is marked too
  EXPECT_FALSE(h.view().currentMark());
}

// Every case opens the same four-field document in a fresh session and sets the key path and
// password directly, so no dialog is involved.
TEST_F(ShowFormFields, KeyAndDecryptionFailuresEndTheWalkWithTheirMessage) {
  test::TempDir other;
  // A second key pair, from its own seed, that did not sign the document; the command must exit
  // with status 0.
  ASSERT_EQ(kittest::Kit("keygen --out " + test::Quote(other.path().string()) + " --seed 78").status, 0);
  std::string pdf = test::KitPdf(h.dir, "c.pdf", R"({"fields": [)" +
      Field(R"("name": "Std", "method": "standard")") + "," + Field(R"("name": "Rsa")") + "," +
      Field(R"("name": "Pad", "method": "sd2")") + "," + Field(R"("name": "Last")") + "]}");
  std::string otherPassword(AsText(test::ReadFile(other / "operator.password")));
  // The last character of the password file is dropped before the text is used.
  otherPassword.pop_back();
  std::string pem = other / "operator.pem";  // ours, under a name that ends in "pem"
  test::WriteFile(pem, test::ReadFile(SharedKeys::Get().key()));
  // views counts the fields shown before the walk stopped and marks the fields marked; with
  // another key Rsa is still marked before message 2026, while a missing key file stops it with
  // 2025 before it is marked, and the PEM key gets Std and Rsa shown and Pad marked before 2055.
  struct Case {
    const char* label;
    std::string key, password;
    std::vector<int> messages;
    std::size_t views;
    std::size_t marks;
  } cases[] = {
      // The Standard field needs no key; the key file that is gone stops the next one.
      {"key file gone", h.dir / "gone.p12", "secret", {2025}, 1, 1},
      {"another key", other / "operator.p12", otherPassword, {2026}, 1, 2},
      {"PEM key for pad-library data", pem, "", {2055}, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SessionHarness s;
    ASSERT_TRUE(s.Open(pdf));
    s.session->keyFilePath = c.key;
    s.session->keyPassword = SecretText(c.password);
    ShowSignatureData(*s.session);
    EXPECT_EQ(s.port.MessageIds(), c.messages);
    EXPECT_EQ(s.port.views.size(), c.views);
    EXPECT_EQ(s.view().marks().size(), c.marks);
    EXPECT_FALSE(s.view().currentMark());
  }
}

// The document has one signed field; an empty password alone never shows a message in any of the
// cases.
TEST_F(ShowFormFields, TheKeyDialogRunsOnlyWhenAKeyOrItsPasswordIsMissing) {
  std::string pdf = test::KitPdf(h.dir, "c.pdf", "{\"fields\": [" + Field(R"("name": "A")") + "]}");
  test::TempDir keys;
  std::string pem = keys / "operator.pem";
  test::WriteFile(pem, test::ReadFile(SharedKeys::Get().key()));
  struct Case {
    const char* label;
    std::string key, password;
    std::deque<test::ScriptedPort::KeyAnswer> answers;
    // With a PEM key no dialog runs even without a password; a .p12 without one gets a dialog
    // answered with the kit's file and password; with no key and no scripted answer one dialog
    // runs and nothing is shown.
    std::size_t dialogs, views;
  } cases[] = {
      {"pem without password", pem, "", {}, 0, 1},
      {"pfx without password", SharedKeys::Get().p12(), "", {{true, SharedKeys::Get().p12(), KitPassword()}}, 1, 1},
      {"no key, dialog cancelled", "", "", {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SessionHarness s;
    ASSERT_TRUE(s.Open(pdf));
    s.session->keyFilePath = c.key;
    s.session->keyPassword = SecretText(c.password);
    s.port.keyAnswers = c.answers;
    ShowSignatureData(*s.session);
    EXPECT_EQ(s.port.keyDialogs.size(), c.dialogs);
    EXPECT_EQ(s.port.views.size(), c.views);
    EXPECT_TRUE(s.port.messages.empty());
  }
}

TEST(ShowFormFieldMessages, UnreadableDataGoesOnAContainerWithoutARecordStops) {
  test::TempDir dir;
  test::ScriptedPort port;
  SessionComponents components = StandardComponents();
  // The fake engine supplies four dictionaries directly, so no PDF is parsed: NoData has ciphered
  // data but nothing readable, Good and Never carry 40 record bytes, Short carries none.
  components.documentEngine = std::make_unique<test::FakeEngine>(std::vector<test::FakeEngine::Field>{
      {"NoData", "<<\n/Filter /Valdrone.Seal\n/ValdroneCipheredData (0102)\n>>"},
      {"Good", test::StandardDictionary("<SIGN_DATA>" + std::string(40, 'r') + "</SIGN_DATA>")},
      {"Short", test::StandardDictionary("<SIGN_DATA></SIGN_DATA>")},  // no room for a record
      {"Never", test::StandardDictionary("<SIGN_DATA>" + std::string(40, 'r') + "</SIGN_DATA>")},
  });
  // A bare session on a settings file in the temp folder, without the user profile, in English.
  Session session(port, std::move(components), {dir / "s.ini", false, Language::English});
  session.documentPath = "/fake/doc.pdf";
  // The flags are set by hand in place of opening a file, so the walk runs on the fake engine's
  // fields.
  session.documentLoaded = session.isPdfDocument = true;
  session.keyFilePath = "/keys/not-needed.p12";
  session.keyPassword = SecretText("unused");
  ShowSignatureData(session);
  // NoData only gives message 2054 and the walk continues to Good, while Short's missing record
  // gives 2027, which is not system-modal, and ends the walk so Never is not shown.
  EXPECT_EQ(port.MessageIds(), (std::vector<int>{2054, 2027}));
  EXPECT_EQ(port.messages[0].text, "The biometric data for NoData could not be read.");
  EXPECT_FALSE(port.messages[1].systemModal);
  ASSERT_EQ(port.views.size(), 1u);
  EXPECT_EQ(port.views[0].field, "Good");
  EXPECT_EQ(port.views[0].record, Bytes(40, 'r'));
}

// Three sessions: one with nothing loaded (message 2041, "There has been no document loaded."), a
// PDF with no fields and a one-page TIFF, both answered with 2037.
TEST(ShowSignatureData, WithoutADocumentOrWithoutSignaturesItSaysSo) {
  SessionHarness none;
  none.session->Initialise(std::nullopt);
  ShowSignatureData(*none.session);
  EXPECT_EQ(none.port.MessageIds(), std::vector<int>{2041});

  SessionHarness h;
  std::string pdf = test::KitPdf(h.dir, "blank.pdf", R"({"fields": []})");
  ASSERT_TRUE(h.Open(pdf));
  h.UseKitKey();
  ShowSignatureData(*h.session);
  EXPECT_EQ(h.port.MessageIds(), std::vector<int>{2037});

  SessionHarness t;
  std::string tiff = test::KitTiff(t.dir, "blank.tif", R"({"pages": [{}]})");
  ASSERT_TRUE(t.Open(tiff));
  ShowSignatureData(*t.session);
  EXPECT_EQ(t.port.MessageIds(), std::vector<int>{2037});
  // The TIFF case sets no key, and still no key dialog runs.
  EXPECT_TRUE(t.port.keyDialogs.empty());
}

}  // namespace
}  // namespace kv

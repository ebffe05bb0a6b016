// The integrity command over stand-in components: which message, icon and
// text each outcome gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/check_integrity.h"
#include "base/hex.h"
#include "components/document_engine.h"
#include "components/global_block.h"
#include "components/tiff_seal.h"
#include "components/qpdf_document_engine.h"
#include "support/check_contexts.h"
#include "support/fake_engine.h"
#include "support/pdfsig_documents.h"
#include "support/scripted_port.h"
#include "support/signing_material.h"
#include "support/test_files.h"

namespace kv {
namespace {

using test::Quote;

// Answers every call except CheckTiff with kFail. CheckTiff counts its calls, writes `answer` to
// the result and returns `callStatus`. A test can thus set both what the component reports and
// whether the call itself failed.
class FakeTiffSeal : public TiffSeal {
 public:
  Status callStatus = kOk;
  std::int32_t answer = kTiffIntact;
  // Shows whether CheckIntegrity reached the TIFF component at all.
  int checks = 0;

  Status GetSignatureCount(const GlobalBlock&, std::int32_t&) override { return kFail; }
  Status GetSignatureData(const GlobalBlock&, Bytes&, std::string&, std::string&,
                          std::optional<std::int32_t>&, std::int32_t) override {
    return kFail;
  }
  Status GetSignatureRect(const GlobalBlock&, std::int32_t, MarkRect&) override { return kFail; }
  Status SelectPage(std::int32_t) override { return kFail; }
  Status CheckTiff(const GlobalBlock&, std::int32_t& result, const ByteProgress&) override {
    ++checks;
    result = answer;
    return callStatus;
  }
};

// The texts are compared in English, the context's language unless set.
class CheckIntegrityTest : public ::testing::Test {
 protected:
  // The PDF context reads its fields from engine_, which each test fills before checking.
  IntegrityCheckContext Pdf(const std::string& path) { return test::PdfCheckContext(path, engine_); }

  struct Shown {
    int id;
    BoxIcon icon;
  };
  // Checks the count first and prints the ids on a mismatch. Then, for each message, it checks the
  // id, the icon, the fixed caption and that the box is system modal.
  void ExpectShown(const std::vector<Shown>& expected) {
    ASSERT_EQ(port_.messages.size(), expected.size()) << ::testing::PrintToString(port_.MessageIds());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const UiMessage& m = port_.messages[i];
      EXPECT_EQ(ToInt(m.id), expected[i].id) << i;
      EXPECT_EQ(m.icon, expected[i].icon) << ToInt(m.id);
      EXPECT_EQ(m.caption, "Valdrone Keldra Vista");
      EXPECT_TRUE(m.systemModal);
    }
  }

  test::TempDir dir_;
  test::FakeEngine engine_;
  FakeTiffSeal tiff_;
  test::ScriptedPort port_;
};

// All four contexts must give NoDocument with the same information box.
TEST_F(CheckIntegrityTest, WithoutADocumentSaysSo) {
  GlobalBlock noBytes;
  IntegrityCheckContext cases[4];
  cases[0] = Pdf("");                 // no path
  cases[1] = Pdf(dir_ / "a.pdf");     // path, but nothing loaded
  cases[1].documentLoaded = false;
  // Built member by member from a default context rather than through Pdf, so only the TIFF
  // members and the path are set.
  cases[2].documentPath = dir_ / "a.tif";  // a TIFF without its bytes
  cases[2].documentLoaded = true;
  cases[2].isTiffDocument = true;
  cases[2].tiffSeal = &tiff_;
  cases[2].tiffImage = &noBytes;
  // A copy of cases[2] that differs only in having no image pointer.
  cases[3] = cases[2];
  cases[3].tiffImage = nullptr;
  for (const auto& c : cases) {
    // Cleared for each case so that ExpectShown sees only this case's box.
    port_.messages.clear();
    EXPECT_EQ(CheckIntegrity(c, port_).verdict, DocumentVerdict::NoDocument);
    ExpectShown({{2041, BoxIcon::Information}});
    EXPECT_EQ(port_.messages[0].text, "There has been no document loaded.");
  }
  // No call reached the component, so the TIFF cases stop before checking any bytes.
  EXPECT_EQ(tiff_.checks, 0);
}

// Only the language differs from the case above, so the same message id is expected with German
// text.
TEST_F(CheckIntegrityTest, SpeaksTheContextsLanguage) {
  IntegrityCheckContext context;  // no document
  context.language = Language::German;
  CheckIntegrity(context, port_);
  ExpectShown({{2041, BoxIcon::Information}});
  EXPECT_EQ(port_.messages[0].text, "Es wurde kein Dokument geladen.");
}

TEST_F(CheckIntegrityTest, OneVerdictPerSignedFieldOnAPage) {
  const auto& m = test::SigningMaterial::Get();
  // Without the certificate and key, the openssl signature below cannot be made.
  ASSERT_TRUE(m.ok);
  // A document whose signed ranges are bytes 0..99 and 150..199.
  std::string path = dir_ / "doc.pdf";
  std::string body(200, 'x');
  // Letters cycling through the alphabet make neighbouring bytes differ, so a byte range shifted
  // by one covers other content than the signed one.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  test::WriteFile(path, body);
  // The signed content is the two ranges joined: bytes 0..99 and 150..199, 150 bytes in all, as
  // ByteRange 0 100 150 50 states.
  test::WriteFile(dir_ / "signed.bin", body.substr(0, 100) + body.substr(150));
  ASSERT_EQ(test::Run("openssl cms -sign -binary -outform DER -in " + Quote(dir_ / "signed.bin") +
                      " -signer " + Quote(m.cert) + " -inkey " + Quote(m.key) + " -out " +
                      Quote(dir_ / "sig.der")),
            0);
  // The DER signature goes into /Contents as hex digits.
  std::string contents = ToHex(test::ReadFile(dir_ / "sig.der"), false);
  // Builds a dictionary around the same signature, so fields differ only in byte range, name and
  // reason.
  auto dictionary = [&](const std::string& byteRange, const std::string& name,
                        const std::string& reason) {
    return "<<\n/Type /Sig\n/Filter /Adobe.PPKLite\n/SubFilter /adbe.pkcs7.detached\n"
           "/ByteRange [" + byteRange + "]\n/Contents <" + contents + ">\n/M (D:20240102030405Z)\n"
           "/Name " + name + "\n/Reason " + reason + "\n>>";
  };
  const std::string valid = dictionary("0 100 150 50", "<FEFF004A0061006E0065>", "(Test \\(1\\))");
  engine_.fields = {
      {"FEFF00410070", valid, kFieldSignature, 1},                      // "Ap" as UTF-16BE
      {"Text", valid, kFieldText, 1},                                   // not a signature field
      {"NoPage", valid, kFieldSignature, 0},                            // on no page
      {"Unsigned", "", kFieldSignature, 2},                             // no dictionary yet
      {"OneChar", "x", kFieldSignature, 2},                             // too short to count
      {"Moved", dictionary("0 100 151 49", "(Bob)", "<FFFE4F004B00>"), kFieldSignature, 2},
  };
  IntegrityCheckResult result = CheckIntegrity(Pdf(path), port_);

  // Only the first and the last field are checked, giving two boxes in field order. Both boxes use
  // the information icon whether the field verified or not.
  ExpectShown({{2043, BoxIcon::Information}, {2045, BoxIcon::Information}});
  // The ranges leave out more than a signature value: a line says so.
  EXPECT_EQ(port_.messages[0].text,
            "--- V A L I D ----\n\n\nSignature field: Ap\n\nName: Jane\n\nReason: Test (1\n\n"
            "Timestamp: D:20240102030405Z\n\n"
            "The signature does not cover the whole document: 150 of its 200 bytes are signed.");
  // Moved covers 100 + 49 = 149 bytes, the second range starting at 151, which is not the signed
  // content. Its dictionary still parses, but its signature fails.
  EXPECT_EQ(port_.messages[1].text,
            "--- I N V A L I D ----\n\n\nSignature field: Moved\n\nName: Bob\n\nReason: OK\n\n"
            "Timestamp: D:20240102030405Z\n\n"
            "The signature does not cover the whole document: 149 of its 200 bytes are signed.");
  // Only the two counted fields appear in the result, in the order of engine_.fields.
  ASSERT_EQ(result.fields.size(), 2u);
  EXPECT_TRUE(result.fields[0].verified);
  EXPECT_EQ(result.fields[0].field, "Ap");
  EXPECT_FALSE(result.fields[1].verified);
  EXPECT_EQ(result.fields[1].reason, "OK");
  EXPECT_EQ(result.verdict, DocumentVerdict::FieldsChecked);
  EXPECT_FALSE(result.Trusted());  // one field of two fails
}

TEST_F(CheckIntegrityTest, ErrorBoxesOfAVerifierComeBeforeTheFieldVerdict) {
  std::string path = dir_ / "doc.pdf";
  // 300 bytes, so the range 0 100 200 100 ends exactly at the end of the file.
  test::WriteFile(path, std::string(300, 'x'));
  // A stated certificate without "/Cert ": the certificate cannot be built.
  engine_.fields = {{"Broken",
                     "<<\n/SubFilter /valdrone.rsa\n/Certsize (40)\n/ByteRange [0 100 200 100]\n"
                     "/Contents <04020102>\n>>", kFieldSignature, 1}};
  CheckIntegrity(Pdf(path), port_);
  // Three stop boxes with id 0 come from the verifier before the field's own verdict box; this
  // order is part of the check.
  ExpectShown({{0, BoxIcon::Stop}, {0, BoxIcon::Stop}, {0, BoxIcon::Stop},
               {2045, BoxIcon::Information}});
  // rfind at position 0 tests that the text begins with this prefix; the error code that follows
  // is not fixed.
  EXPECT_EQ(port_.messages[0].text.rfind("CertCreateCertificateContext failed with error 0x", 0), 0u);
}

TEST_F(CheckIntegrityTest, PdfWithoutSignedFieldsFallsBackToTheOwnHash) {
  const std::string marker = "/valdroneCrypt (";
  // The document the signing side writes: SHA-512 (by the openssl tool) of the
  // file with 128 ASCII zeros where the digits go.
  std::string doc = "%PDF-1.7\n1 0 obj\n<< /Producer (kit) " + marker + std::string(128, '0') +
                    ") >>\nendobj\n%%EOF\n";
  test::WriteFile(dir_ / "own.pdf", doc);
  std::string digest;
  // With -r, the tool prints the hex digest followed by the file name; the first 128 characters
  // are the SHA-512 digits.
  ASSERT_EQ(test::Run("openssl dgst -sha512 -r " + Quote(dir_ / "own.pdf"), &digest), 0);
  // The digits replace the zeros in place, so the file keeps its length and the stored value is
  // the digest of the zero-filled form.
  doc.replace(doc.find(marker) + marker.size(), 128, digest.substr(0, 128));
  std::string changed = doc;
  // Changes one byte of the header, outside the digest, so the recomputed digest no longer
  // matches.
  changed[2] = 'Q';
  std::string offByOne = doc;
  // One extra 0 before the digits shifts them and the closing parenthesis by one place, so the
  // value read is no longer the digest.
  offByOne.insert(doc.find(marker) + marker.size(), "0");

  using enum DocumentVerdict;
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nullopt: no file at all
    Shown shown;
    DocumentVerdict verdict;
  } cases[] = {
      {"intact", doc, {2049, BoxIcon::Information}, Intact},
      {"changed", changed, {2048, BoxIcon::Exclamation}, NotIntact},
      {"parenthesis one off", offByOne, {2048, BoxIcon::Exclamation}, NotIntact},
      {"no marker", std::string("%PDF-1.7\n%%EOF\n"), {2047, BoxIcon::Exclamation}, NotSigned},
      {"empty file", std::string(), {2046, BoxIcon::Stop}, Error},
      {"missing file", std::nullopt, {2046, BoxIcon::Stop}, Error},
  };
  // Signature fields without a dictionary do not count as checked.
  engine_.fields = {{"Unsigned", "", kFieldSignature, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir_ / (std::string(c.name) + ".pdf");
    // A nullopt case writes nothing, so the path names no file.
    if (c.file) test::WriteFile(path, *c.file);
    port_.messages.clear();
    IntegrityCheckResult result = CheckIntegrity(Pdf(path), port_);
    ExpectShown({c.shown});
    // The field without a dictionary never enters the result, so every case is judged by the
    // document hash alone.
    EXPECT_TRUE(result.fields.empty());
    EXPECT_EQ(result.verdict, c.verdict);
    // Trusted() holds only for the Intact verdict.
    EXPECT_EQ(result.Trusted(), c.verdict == Intact);
  }
  // Messages are cleared for each case, so the one left is the missing file's box with the read
  // error.
  EXPECT_EQ(port_.messages[0].text, "The PDF file could not be read.");
}

TEST_F(CheckIntegrityTest, TiffAnswersMapToTheirMessages) {
  // The image bytes matter little, because the answer comes from tiff_ and not from the image.
  GlobalBlock image(Bytes{0x49, 0x49, 0x2A, 0x00});
  IntegrityCheckContext context;
  context.documentPath = dir_ / "scan.tif";
  context.documentLoaded = true;
  context.isTiffDocument = true;
  context.tiffSeal = &tiff_;
  context.tiffImage = &image;
  using enum DocumentVerdict;
  struct Case {
    Status call;
    std::int32_t answer;
    Shown shown;
    DocumentVerdict verdict;
  } cases[] = {
      {kOk, kTiffIntact, {2049, BoxIcon::Information}, Intact},
      {kOk, kTiffModified, {2048, BoxIcon::Exclamation}, NotIntact},
      {kOk, kTiffNotSigned, {2047, BoxIcon::Exclamation}, NotSigned},
      {kOk, kTiffInvalid, {2051, BoxIcon::Exclamation}, NotATiff},
      {kOk, 7, {2052, BoxIcon::Exclamation}, Error},
      {kOk, -1, {2052, BoxIcon::Exclamation}, Error},
      {kFail, kTiffIntact, {2050, BoxIcon::Stop}, Error},
  };
  // Answers outside the known constants, above or below, give Error. The last case shows that a
  // failing call decides even when the answer would be intact.
  for (const auto& c : cases) {
    port_.messages.clear();
    tiff_.callStatus = c.call;
    tiff_.answer = c.answer;
    EXPECT_EQ(CheckIntegrity(context, port_).verdict, c.verdict) << c.answer;
    ExpectShown({c.shown});
  }
  // The box left is that of the last case, the failed call.
  EXPECT_EQ(port_.messages[0].text,
            "When checking of the integrity of documents, an error has occurred!");
}

// Each document is loaded into a real engine that replaces engine_ in the context, and the box
// shown must match pdfsig's verdict.
TEST_F(CheckIntegrityTest, VerdictOnPdfsigDocumentsAgreesWithPdfsig) {
  test::PdfsigDocuments docs;
  ASSERT_TRUE(docs.ok) << docs.log;
  for (const auto& c : docs.Cases()) {
    SCOPED_TRACE(c.path);
    QpdfDocumentEngine engine;
    ASSERT_EQ(engine.LoadFromFile(c.path), 1);
    IntegrityCheckContext context = Pdf(c.path);
    context.documentEngine = &engine;
    port_.messages.clear();
    IntegrityCheckResult result = CheckIntegrity(context, port_);
    // First confirms the stored validity against pdfsig itself, so a wrong case description fails
    // here rather than at the box check.
    EXPECT_EQ(docs.PdfsigSaysValid(c.path), c.valid);
    ExpectShown({{c.valid ? 2043 : 2045, BoxIcon::Information}});
    ASSERT_EQ(result.fields.size(), 1u);
    // Each of these documents holds one signed field, named Approval.
    EXPECT_EQ(result.fields[0].field, "Approval");
  }
}

}  // namespace
}  // namespace kv

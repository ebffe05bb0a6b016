// The integrity command on every variant the signing kit writes, read
// through the real document engine and TIFF component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/check_integrity.h"
#include "components/global_block.h"
#include "components/libtiff_tiff_seal.h"
#include "components/qpdf_document_engine.h"
#include "signkit/kit_harness.h"
#include "support/check_contexts.h"
#include "support/scripted_port.h"

namespace kv {
namespace {

using kittest::Kit;
using test::Quote;
using kittest::SharedKeys;

// Every byte-range form the kit signs with, one field each.
constexpr const char* kAllForms =
    R"([{"name": "Detached", "integrity": "detached"}, {"name": "Sha1", "integrity": "sha1"},
        {"name": "Sha1-32", "integrity": "sha1-32"}, {"name": "Sha1-64", "integrity": "sha1-64"},
        {"name": "Cert256", "integrity": "certraw"}, {"name": "Cert1", "integrity": "certraw-sha1"},
        {"name": "Cert512", "integrity": "certraw-sha512"}, {"name": "Own", "integrity": "own"}])";

// Each test builds documents with the kit in its own temporary directory. It checks them with
// CheckIntegrity against the real document engine or TIFF component. A ScriptedPort records the
// message ids shown.
class KitIntegrity : public ::testing::Test {
 protected:
  // The kit needs the shared keys. If they cannot be made, each test stops here instead of failing
  // later inside Make.
  void SetUp() override { ASSERT_TRUE(SharedKeys::Get().ok()); }

  // Writes the document the description asks for; empty path on failure.
  std::string Make(const std::string& kind, const std::string& json, const std::string& name) {
    // Every call rewrites spec.json; only the output name keeps the documents apart.
    test::WriteFile(dir_ / "spec.json", json);
    std::string out = dir_ / name;
    kittest::RunResult r = Kit(kind + " --spec " + Quote(dir_ / "spec.json") + " --out " +
                               Quote(out) + " " + SharedKeys::Get().KeyArgs());
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Callers assert on the empty path instead.
    EXPECT_EQ(r.status, 0) << json << "\n" << r.output;
    return r.status == 0 ? out : std::string();
  }

  // The message ids shown; the result in `result` when given.
  std::vector<int> CheckPdf(const std::string& path, std::vector<std::string>* fields = nullptr,
                            IntegrityCheckResult* checked = nullptr) {
    QpdfDocumentEngine engine;
    // LoadFromFile must give 1 before the context built on this engine is checked.
    EXPECT_EQ(engine.LoadFromFile(path), 1);
    const IntegrityCheckContext context = test::PdfCheckContext(path, engine);
    test::ScriptedPort port;
    IntegrityCheckResult result = CheckIntegrity(context, port);
    // Collects field names in result order, which the PDF test compares with the names in
    // kAllForms.
    if (fields)
      for (const auto& f : result.fields) fields->push_back(f.field);
    if (checked) *checked = result;
    return port.MessageIds();
  }

  std::vector<int> CheckTiff(const std::string& path, DocumentVerdict* verdict = nullptr) {
    LibtiffTiffSeal seal;
    // The whole file is read into memory, so the component checks the bytes the context holds.
    GlobalBlock image(test::ReadFile(path));
    const IntegrityCheckContext context = test::TiffCheckContext(path, seal, image);
    test::ScriptedPort port;
    IntegrityCheckResult result = CheckIntegrity(context, port);
    if (verdict) *verdict = result.verdict;
    return port.MessageIds();
  }

  test::TempDir dir_;
};

TEST_F(KitIntegrity, PdfVariantsGiveTheirMessages) {
  // One message per field of kAllForms: eight of 2043 when every field verifies, eight of 2045
  // when none does.
  const std::vector<int> allValid(8, 2043), allInvalid(8, 2045);
  using enum DocumentVerdict;
  struct Case {
    const char* name;
    std::string json;
    std::vector<int> messages;
    DocumentVerdict verdict;
    bool trusted;
  } cases[] = {
      {"every form", std::string(R"({"fields": )") + kAllForms + "}", allValid, FieldsChecked, true},
      // One byte of page 1 changed after signing: inside every signed range.
      {"tampered", std::string(R"({"tamper": true, "fields": )") + kAllForms + "}", allInvalid,
       FieldsChecked, false},
      {"appended", std::string(R"({"appendAfterSigning": "%more\n", "fields": )") + kAllForms + "}",
       allValid, FieldsChecked, true},
      // Biometric data without a signature over the ranges: the own format fails.
      {"no integrity value", R"({"fields": [{"name": "Plain"}]})", {2045}, FieldsChecked, false},
      // Without a signed field the whole-document hash decides.
      {"own hash", R"({"valdroneCrypt": true, "fields": [{"name": "Open", "method": "none"}]})",
       {2049}, Intact, true},
      {"own hash tampered", R"({"valdroneCrypt": true, "tamper": true, "fields": []})", {2048},
       NotIntact, false},
      {"neither", R"({"fields": [{"name": "Open", "method": "none"}]})", {2047}, NotSigned, false},
  };
  // Each case's name tags its failures and also names its document file, so no two cases share a
  // file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Make("pdf", c.json, std::string(c.name) + ".pdf");
    // A kit failure ends the whole test at that case, so later cases go unchecked.
    ASSERT_FALSE(path.empty());
    std::vector<std::string> fields;
    IntegrityCheckResult result;
    EXPECT_EQ(CheckPdf(path, &fields, &result), c.messages);
    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(result.Trusted(), c.trusted);
    // The names are compared only where all eight fields verified, and they must come out in the
    // order of kAllForms.
    if (c.messages == allValid) {
      EXPECT_EQ(fields, (std::vector<std::string>{"Detached", "Sha1", "Sha1-32", "Sha1-64",
                                                  "Cert256", "Cert1", "Cert512", "Own"}));
    }
  }
}

// Each case builds one TIFF with the kit and expects exactly one message and its verdict.
TEST_F(KitIntegrity, TiffVariantsGiveTheirMessages) {
  using enum DocumentVerdict;
  struct Case {
    const char* name;
    std::string json;
    int message;
    DocumentVerdict verdict;
  } cases[] = {
      {"intact", R"({"pages": [{"signatures": [{}]}, {}]})", 2049, Intact},
      {"modified", R"({"wrongDigest": true, "pages": [{"signatures": [{}]}]})", 2048, NotIntact},
      {"no signatures", R"({"pages": [{}]})", 2047, NotSigned},
      {"no digest", R"({"digest": false, "pages": [{"signatures": [{}]}]})", 2047, NotSigned},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Make("tiff", c.json, std::string(c.name) + ".tif");
    ASSERT_FALSE(path.empty());
    // Starting from Error, which no case expects, shows that the check wrote the verdict.
    DocumentVerdict verdict = Error;
    EXPECT_EQ(CheckTiff(path, &verdict), std::vector<int>{c.message});
    EXPECT_EQ(verdict, c.verdict);
  }
  // Bytes that are no TIFF at all, held as if they were one.
  test::WriteFile(dir_ / "fake.tif", std::string_view("II*\0garbage that is not a TIFF", 30));
  DocumentVerdict verdict = Error;
  // This file is written directly, without the kit. Its view is given length 30 because the
  // literal holds a \0, which would otherwise end it early.
  EXPECT_EQ(CheckTiff(dir_ / "fake.tif", &verdict), std::vector<int>{2051});
  EXPECT_EQ(verdict, NotATiff);
}

}  // namespace
}  // namespace kv

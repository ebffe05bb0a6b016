// Documents that other tools signed, encrypted or both: pdfsig and mutool
// put a signature's value on the widget and write lower-case hex, current
// signers use ETSI.CAdES.detached, qpdf encrypts. The tool must read them as
// those tools do, and say what a signature covers as pdfsig does.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/hex.h"
#include "crypto/byte_ranges.h"
#include "support/cli_runner.h"
#include "support/pdf_builder.h"
#include "support/pdfsig_documents.h"
#include "support/signing_material.h"
#include "cli/hostile_documents.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::Quote;
using test::ReadOutput;

// One page with the unsigned signature field "Sig1" whose widget is a kid of
// its own (object 5), as form designers write it.
std::string FieldWithWidgetKid() {
  test::PdfBuilder pdf;
  int page = pdf.Reserve();
  int field = pdf.Reserve();
  int widget = pdf.Add("<< /Type /Annot /Subtype /Widget /Parent " + std::to_string(field) +
                       " 0 R /Rect [100 100 300 150] /P " + std::to_string(page) + " 0 R /F 4 >>");
  pdf.Set(field, "<< /FT /Sig /T (Sig1) /Kids [" + std::to_string(widget) + " 0 R] >>");
  test::PageSpec spec;
  spec.annots = std::to_string(widget) + " 0 R";
  return pdf.Build(test::AddCatalog(pdf, {page}, {spec}, std::to_string(field) + " 0 R"));
}

// The check's JSON fields of `document`.
std::vector<kitjson::Json> CheckedFields(const std::string& document, int status) {
  CliRun run = Cli("check " + Quote(document) + " --json");
  EXPECT_EQ(run.status, status) << run.err;
  return ReadOutput(run.out).at("fields").get<std::vector<kitjson::Json>>();
}

TEST(ForeignDocuments, ValueOnTheWidgetKidIsTheFieldsSignature) {
  test::PdfsigDocuments tools;
  ASSERT_TRUE(tools.ok) << tools.log;
  test::TempDir dir;
  test::WriteFile(dir / "form.pdf", FieldWithWidgetKid());
  std::string byPdfsig = dir / "pdfsig.pdf", byMutool = dir / "mutool.pdf";
  ASSERT_TRUE(tools.SignField(dir / "form.pdf", "Sig1", byPdfsig, "Approved by me")) << tools.log;
  ASSERT_TRUE(tools.MutoolSign(dir / "form.pdf", 3, byMutool)) << tools.log;

  for (const std::string& document : {byPdfsig, byMutool}) {
    SCOPED_TRACE(document);
    ASSERT_TRUE(tools.PdfsigSaysValid(document));
    std::vector<kitjson::Json> fields = CheckedFields(document, 0);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].at("field").get<std::string>(), "Sig1");
    EXPECT_TRUE(fields[0].at("verified").get<bool>());
    // A signed field without biometric data: not "not yet signed" (2039).
    CliRun show = Cli("show " + Quote(document) + " " + test::SharedKeyArgs());
    EXPECT_NE(show.err.find("[2054] The biometric data for Sig1 could not be read."), std::string::npos)
        << show.err;
    EXPECT_EQ(show.err.find("[2039]"), std::string::npos);
  }
  // pdfsig writes the reason as lower-case hex UTF-16: it reads as text.
  EXPECT_EQ(CheckedFields(byPdfsig, 0)[0].at("reason").get<std::string>(), "Approved by me");
  std::string mutool;
  test::Run("mutool sign -v " + Quote(byMutool) + " 2>&1", &mutool);
  EXPECT_NE(mutool.find("unchanged since signing"), std::string::npos) << mutool;
}

// pdfsig's document with its signature made again by openssl as CAdES, under
// the sub-filter ETSI.CAdES.detached (which this pdfsig cannot write itself).
std::string CadesDocument(const test::PdfsigDocuments& tools, const test::TempDir& dir) {
  Bytes bytes = test::ReadFile(tools.intact);
  std::string file(bytes.begin(), bytes.end());
  std::size_t at = file.find("/adbe.pkcs7.detached");
  std::size_t range = file.rfind("/ByteRange [");
  if (at == std::string::npos || range == std::string::npos) return {};
  file.replace(at, 20, "/ETSI.CAdES.detached");
  auto ranges = ParseByteRange(file.substr(range + 12));
  if (!ranges) return {};
  test::WriteFile(dir / "content", file.substr(0, static_cast<std::size_t>(ranges->length1)) +
                                       file.substr(static_cast<std::size_t>(ranges->offset2)));
  const test::SigningMaterial& m = test::SigningMaterial::Get();
  if (test::Run("openssl cms -sign -binary -cades -md sha256 -in " + Quote(dir / "content") +
                " -signer " + Quote(m.cert) + " -inkey " + Quote(m.key) + " -outform DER -out " +
                Quote(dir / "cades.der") + " 2>&1") != 0)
    return {};
  std::string hex = ToHex(test::ReadFile(dir / "cades.der"), false);
  std::size_t room = static_cast<std::size_t>(ranges->offset2 - ranges->length1) - 2;
  if (hex.size() > room) return {};
  file.replace(static_cast<std::size_t>(ranges->length1) + 1, room, hex + std::string(room - hex.size(), '0'));
  test::WriteFile(dir / "cades.pdf", file);
  return dir / "cades.pdf";
}

TEST(ForeignDocuments, CadesDetachedSignatureIsVerifiedAsTheDetachedMessageItIs) {
  test::PdfsigDocuments tools;
  ASSERT_TRUE(tools.ok) << tools.log;
  test::TempDir dir;
  std::string cades = CadesDocument(tools, dir);
  ASSERT_FALSE(cades.empty());
  std::string report = tools.PdfsigReport(cades);
  ASSERT_NE(report.find("Signature Type: ETSI.CAdES.detached"), std::string::npos) << report;
  ASSERT_TRUE(tools.PdfsigSaysValid(cades)) << report;
  std::vector<kitjson::Json> fields = CheckedFields(cades, 0);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_TRUE(fields[0].at("verified").get<bool>());
}

TEST(ForeignDocuments, EncryptedDocumentsAreReadWhereNoPasswordIsNeeded) {
  test::PdfsigDocuments tools;
  ASSERT_TRUE(tools.ok) << tools.log;
  test::TempDir dir;
  std::string kit = test::KitPdf(dir, "kit.pdf",
      R"({"fields": [{"name": "Customer", "user": "Anna Berg", "reason": "Contract", "signerName": "Anna"},
                     {"name": "Agent", "user": "Ben Roth", "reason": "Witness", "signerName": "Ben"}]})");
  struct Case {
    std::string name;
    std::string passwords;  // user, then owner
  } cases[] = {{"owner-only.pdf", "'' owner"}, {"empty.pdf", "'' ''"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string encrypted = dir / ("plain-" + c.name), signed_ = dir / c.name;
    ASSERT_NE(test::Run("qpdf --encrypt " + c.passwords + " 256 -- " + Quote(kit) + " " + Quote(encrypted)), 2);
    ASSERT_TRUE(tools.AddSignature(encrypted, signed_, "Checked")) << tools.log;

    CliRun show = Cli("show " + Quote(signed_) + " " + test::SharedKeyArgs() + " --json");
    kitjson::Json shown = ReadOutput(show.out);
    const auto& signatures = shown.at("signatures");
    ASSERT_EQ(signatures.size(), 2u) << show.err;
    EXPECT_EQ(signatures[0].at("user").get<std::string>(), "Anna Berg");
    EXPECT_EQ(signatures[1].at("user").get<std::string>(), "Ben Roth");
    for (const kitjson::Json& s : signatures) EXPECT_TRUE(s.at("decrypted").get<bool>());

    CliRun exported = Cli("export " + Quote(signed_) + " --out " + Quote(dir / ("out-" + c.name)) + " " +
                          test::SharedKeyArgs() + " --json");
    EXPECT_EQ(ReadOutput(exported.out).at("written").get<double>(), 2) << exported.err;

    // The kit's fields carry no signature over the file, but their texts
    // read deciphered. (pdfsig puts its new widget on the page and leaves
    // the form's field list as it was, so the form has these two fields.)
    ASSERT_TRUE(tools.PdfsigSaysValid(signed_));
    std::vector<kitjson::Json> fields = CheckedFields(signed_, 1);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].at("name").get<std::string>(), "Anna");
    EXPECT_EQ(fields[0].at("reason").get<std::string>(), "Contract");
    EXPECT_EQ(fields[1].at("name").get<std::string>(), "Ben");
    EXPECT_EQ(fields[1].at("reason").get<std::string>(), "Witness");
  }

  std::string locked = dir / "locked.pdf";
  ASSERT_NE(test::Run("qpdf --encrypt secret owner 256 -- " + Quote(kit) + " " + Quote(locked)), 2);
  for (const char* command : {"show", "check"}) {
    CliRun run = Cli(std::string(command) + " " + Quote(locked) + " " +
                     (std::string(command) == "show" ? test::SharedKeyArgs() : ""));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("[2103] The PDF document is protected by a password"), std::string::npos)
        << run.err;
  }
}

// pdfsig's "Signed Ranges: [a - b], [c - d]" line: the bytes it covers.
long long PdfsigSignedBytes(const std::string& report) {
  long long a = 0, b = 0, c = 0, d = 0;
  std::size_t at = report.find("Signed Ranges: ");
  if (at == std::string::npos ||
      std::sscanf(report.c_str() + at, "Signed Ranges: [%lld - %lld], [%lld - %lld]", &a, &b, &c, &d) != 4)
    return -1;
  return (b - a) + (d - c);
}

TEST(SignatureCoverage, CheckSaysWhatTheSignatureCoversAsPdfsigDoes) {
  test::PdfsigDocuments tools;
  ASSERT_TRUE(tools.ok) << tools.log;
  for (const std::string& document : {tools.intact, tools.appended}) {
    SCOPED_TRACE(document);
    std::string report = tools.PdfsigReport(document);
    bool whole = report.find("  - Total document signed") != std::string::npos;
    ASSERT_NE(whole, report.find("  - Not total document signed") != std::string::npos) << report;
    EXPECT_EQ(whole, document == tools.intact);

    CliRun run = Cli("check " + Quote(document) + " --json");
    EXPECT_EQ(run.status, 0) << run.err;
    kitjson::Json json = ReadOutput(run.out);
    ASSERT_EQ(json.at("fields").size(), 1u);
    const kitjson::Json& field = json.at("fields")[0];
    EXPECT_TRUE(field.at("verified").get<bool>());
    EXPECT_EQ(field.at("coversWholeDocument").get<bool>(), whole);
    EXPECT_EQ(field.at("signedBytes").get<double>(), PdfsigSignedBytes(report));
    EXPECT_EQ(field.at("fileBytes").get<double>(), static_cast<double>(fs::file_size(document)));

    // The verdict's box and the text output carry the line when not whole.
    const std::string line = "The signature does not cover the whole document: " +
                             std::to_string(PdfsigSignedBytes(report)) + " of its " +
                             std::to_string(fs::file_size(document)) + " bytes are signed.";
    std::string verdict = json.at("messages")[0].at("text").get<std::string>();
    EXPECT_EQ(verdict.rfind("--- V A L I D ----", 0), 0u);
    EXPECT_EQ(verdict.find("\n\n" + line) != std::string::npos, !whole) << verdict;
    CliRun text = Cli("check " + Quote(document));
    EXPECT_EQ(text.out, "Approval: verified\n" + (whole ? "" : "  " + line + "\n"));
  }
}

}  // namespace
}  // namespace kv

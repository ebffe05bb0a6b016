// The long commands report how far they got and stop at the first report
// the user answers with Cancel, leaving nothing half done behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/check_integrity.h"
#include "app/document_files.h"
#include "app/open_document.h"
#include "app/session_check.h"
#include "app/show_signature_data.h"
#include "base/hex.h"
#include "components/global_block.h"
#include "components/libtiff_tiff_seal.h"
#include "export/export_signature_data.h"
#include "support/check_contexts.h"
#include "support/fake_engine.h"
#include "support/kit_documents.h"
#include "support/signing_material.h"
#include "support/test_files.h"

namespace kv {
namespace {

using test::Quote;
using test::SessionHarness;
using test::SharedKeys;

std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Reports count up to their total and end there.
void ExpectSteadyProgress(const std::vector<std::pair<int, int>>& reports) {
  ASSERT_FALSE(reports.empty());
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_LE(reports[i - 1].first, reports[i].first) << i;
    EXPECT_EQ(reports[i].second, reports.front().second) << i;
  }
  EXPECT_EQ(reports.back().first, reports.back().second);
}

// A few megabytes signed in two ranges, the signature made by openssl.
class LargeSignedDocument : public ::testing::Test {
 protected:
  static constexpr std::size_t kSize = 5u << 20;

  void SetUp() override {
    const auto& m = test::SigningMaterial::Get();
    ASSERT_TRUE(m.ok);
    std::string body(kSize, 'x');
    for (std::size_t i = 0; i < body.size(); i += 4096) body[i] = static_cast<char>('a' + i % 26);
    test::WriteFile(path_, body);
    const std::size_t gap = 1000, second = kSize / 2;
    test::WriteFile(dir_ / "signed.bin", body.substr(0, second) + body.substr(second + gap));
    ASSERT_EQ(test::Run("openssl cms -sign -binary -outform DER -in " + Quote(dir_ / "signed.bin") +
                        " -signer " + Quote(m.cert) + " -inkey " + Quote(m.key) + " -out " +
                        Quote(dir_ / "sig.der")),
              0);
    dictionary_ = "<<\n/Type /Sig\n/SubFilter /adbe.pkcs7.detached\n/ByteRange [0 " +
                  std::to_string(second) + " " + std::to_string(second + gap) + " " +
                  std::to_string(kSize - second - gap) + "]\n/Contents <" +
                  ToHex(test::ReadFile(dir_ / "sig.der"), true) + ">\n>>";
  }

  test::TempDir dir_;
  std::string path_ = dir_ / "large.pdf";
  std::string dictionary_;
};

TEST_F(LargeSignedDocument, CheckStopsHashingAtTheReportAnsweredWithCancel) {
  struct Case {
    int stopAt;  // the report answered Cancel; -1 none
    DocumentVerdict verdict;
    std::size_t messages;
  } cases[] = {
      {-1, DocumentVerdict::FieldsChecked, 1},
      {1, DocumentVerdict::Cancelled, 0},  // before the first byte
      {3, DocumentVerdict::Cancelled, 0},  // half way
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stopAt);
    test::FakeEngine engine({{"Big", dictionary_}});
    test::ScriptedPort port;
    port.stopAfterReports = c.stopAt;
    IntegrityCheckResult result = CheckIntegrity(test::PdfCheckContext(path_, engine), port);
    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(port.messages.size(), c.messages) << ::testing::PrintToString(port.MessageIds());
    if (c.stopAt < 0) {
      ASSERT_EQ(result.fields.size(), 1u);
      EXPECT_TRUE(result.fields[0].verified);
      EXPECT_TRUE(result.Trusted());
      EXPECT_GE(port.progress.size(), 5u);  // about one a megabyte
      ExpectSteadyProgress(port.progress);
    } else {
      EXPECT_TRUE(result.fields.empty());
      EXPECT_FALSE(result.Trusted());
      EXPECT_EQ(port.progress.size(), static_cast<std::size_t>(c.stopAt));
    }
  }
}

TEST(WholeDocumentHash, CheckStopsAtCancelWithoutAVerdict) {
  test::TempDir dir;
  const std::string marker = "/valdroneCrypt (";
  std::string doc = "%PDF-1.7\n1 0 obj\n<< " + marker + std::string(128, '0') + ") >>\nendobj\n" +
                    std::string(3u << 20, '%') + "\n%%EOF\n";
  const std::string path = dir / "own.pdf";
  test::WriteFile(path, doc);
  std::string digest;
  ASSERT_EQ(test::Run("openssl dgst -sha512 -r " + Quote(path), &digest), 0);
  doc.replace(doc.find(marker) + marker.size(), 128, digest.substr(0, 128));
  test::WriteFile(path, doc);

  test::FakeEngine noFields;
  const IntegrityCheckContext context = test::PdfCheckContext(path, noFields);
  for (int stopAt : {-1, 2}) {
    SCOPED_TRACE(stopAt);
    test::ScriptedPort port;
    port.stopAfterReports = stopAt;
    IntegrityCheckResult result = CheckIntegrity(context, port);
    if (stopAt < 0) {
      EXPECT_EQ(result.verdict, DocumentVerdict::Intact);
      EXPECT_EQ(port.MessageIds(), std::vector<int>{2049});
      ExpectSteadyProgress(port.progress);
    } else {
      EXPECT_EQ(result.verdict, DocumentVerdict::Cancelled);
      EXPECT_TRUE(port.messages.empty());
      EXPECT_EQ(port.progress.size(), 2u);
    }
  }
}

// A cancelled open told nothing and left no document loaded.
void ExpectCancelledOpenLeftNoDocument(SessionHarness& h) {
  EXPECT_TRUE(h.port.messages.empty()) << ::testing::PrintToString(h.port.MessageIds());
  EXPECT_FALSE(h.session->documentLoaded);
  EXPECT_FALSE(h.session->isTiffDocument);
  EXPECT_TRUE(h.session->tiffImage.empty());
  EXPECT_FALSE(h.session->showButtonEnabled);
}

class KitCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SharedKeys::Get().ok()); }
};

TEST_F(KitCommands, ShowStopsBeforeTheSignatureWhoseReportIsAnsweredWithCancel) {
  struct Case {
    int stopAt;
    ShowOutcome outcome;
    int shown;
  } cases[] = {
      {-1, ShowOutcome::Finished, 3},
      {1, ShowOutcome::Cancelled, 0},
      {3, ShowOutcome::Cancelled, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stopAt);
    SessionHarness h;
    std::string pdf = test::KitPdf(h.dir, "three.pdf",
                                   R"({"fields": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    ASSERT_TRUE(h.Open(pdf));
    h.UseKitKey();
    h.port.stopAfterReports = c.stopAt;
    ShowResult result = ShowSignatureData(*h.session);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.shown, c.shown);
    EXPECT_EQ(h.port.views.size(), static_cast<std::size_t>(c.shown));
    EXPECT_TRUE(h.port.messages.empty()) << ::testing::PrintToString(h.port.MessageIds());
  }
}

TEST_F(KitCommands, ShowTellsWhyItEnded) {
  SessionHarness none;  // nothing open
  EXPECT_EQ(ShowSignatureData(*none.session).outcome, ShowOutcome::NoDocument);

  SessionHarness h;
  std::string pdf = test::KitPdf(h.dir, "two.pdf", R"({"fields": [{"name": "A"}, {"name": "B"}]})");
  ASSERT_TRUE(h.Open(pdf));
  // No key chosen, and the key dialog cancelled.
  EXPECT_EQ(ShowSignatureData(*h.session).outcome, ShowOutcome::NoKey);
  h.UseKitKey();
  h.port.viewAnswers = {ViewResult::Cancel};
  ShowResult cancelled = ShowSignatureData(*h.session);
  EXPECT_EQ(cancelled.outcome, ShowOutcome::Cancelled);
  EXPECT_EQ(cancelled.shown, 1);

  SessionHarness blank;
  std::string noFields = test::KitPdf(blank.dir, "blank.pdf", R"({"fields": []})");
  ASSERT_TRUE(blank.Open(noFields));
  blank.UseKitKey();
  EXPECT_EQ(ShowSignatureData(*blank.session).outcome, ShowOutcome::NoSignatures);
}

TEST_F(KitCommands, ExportStopsAtTheReportAnsweredWithCancelLeavingOnlyWholeFiles) {
  struct Case {
    int stopAt;
    ExportOutcome outcome;
    int written;
    std::vector<int> messages;  // what was written is still summed up
  } cases[] = {
      {-1, ExportOutcome::Finished, 3, {2036}},
      {1, ExportOutcome::Cancelled, 0, {}},
      {3, ExportOutcome::Cancelled, 2, {2036}},
  };
  const std::string seal = std::string(R"({"record": )") + test::kThreePointRecord + R"(, "method": "seal"})";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stopAt);
    SessionHarness h;
    std::string pdf = test::KitPdf(h.dir, "three.pdf", R"({"fields": [)" + seal + "," + seal + "," + seal + "]}");
    ASSERT_TRUE(h.Open(pdf));
    h.UseKitKey();
    test::TempDir folder;
    h.port.folderAnswers.push_back({FolderAnswer::Ok, folder.path().string()});
    h.port.stopAfterReports = c.stopAt;
    ExportResult result = ExportSignatureData(*h.session);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.written, c.written);
    EXPECT_EQ(result.total, 3);
    EXPECT_EQ(h.port.MessageIds(), c.messages);
    // Exactly the files of the signatures written: nothing half written, no
    // temporary file.
    std::set<std::string> expected;
    for (int n = 1; n <= c.written; ++n)
      for (const char* extension : {".sdb", ".csv"})
        expected.insert("three.pdf_00" + std::to_string(n) + extension);
    EXPECT_EQ(FilesIn(folder.path()), expected);
    EXPECT_EQ(result.files.size(), expected.size());
  }
}

// A TIFF carrying a PDF of a few megabytes: the open writes it out beside
// the TIFF, reporting as it writes.
TEST_F(KitCommands, CancelWhileWritingTheExtractedPdfLeavesNoFileAndNoDocument) {
  SessionHarness h;
  std::string big = "%PDF-1.7\n" + std::string(3u << 20, '%') + "\n%%EOF\n";
  test::WriteFile(h.dir / "inner.bin", big);
  std::string tiff = test::KitTiff(h.dir, "scan.tif",
                                   R"({"embedPdfFile": ")" + std::string(h.dir / "inner.bin") +
                                       R"(", "pages": [{"signatures": [{}]}]})");
  ASSERT_FALSE(tiff.empty());
  h.session->Initialise(std::nullopt);
  const std::set<std::string> before = FilesIn(h.dir.path());

  // The TIFF's check reports first, at its start and its end (its image is
  // under a megabyte); the write's second report is answered with Cancel.
  constexpr std::size_t kCheckReports = 2;
  h.port.documentAnswers = {tiff};
  h.port.stopAfterReports = kCheckReports + 2;
  OpenResult result = OpenDocument(*h.session);
  EXPECT_EQ(result.outcome, OpenOutcome::Cancelled);
  EXPECT_EQ(h.port.progress.size(), kCheckReports + 2);
  ExpectCancelledOpenLeftNoDocument(h);
  EXPECT_EQ(FilesIn(h.dir.path()), before);  // not the PDF, nor a temporary file

  // Left to run, the same open writes the PDF whole.
  h.port.documentAnswers = {tiff};
  h.port.stopAfterReports = -1;
  h.port.progress.clear();
  result = OpenDocument(*h.session);
  // The engine refuses the filler, but the file is whole by then.
  EXPECT_EQ(result.outcome, OpenOutcome::Failed);
  EXPECT_EQ(result.failure, OpenFailure::PdfUnreadable);
  EXPECT_EQ(test::ReadFile(ExtractedPdfPath(tiff)), ToBytes(big));
  // The writing, after the TIFF's check, counted its 4 started megabytes to
  // the end (the parse that follows counts afresh).
  ASSERT_GT(h.port.progress.size(), kCheckReports);
  EXPECT_NE(std::find(h.port.progress.begin() + kCheckReports, h.port.progress.end(), std::make_pair(4, 4)),
            h.port.progress.end());
}

// A signed PDF with megabytes of filler lines after its header: every
// offset it states is off, so the parse reads the whole file to find its
// objects. (Not comment lines: qpdf's mending takes quadratic time on those.)
TEST_F(KitCommands, CancelWhileParsingALargePdfLeavesNoDocument) {
  SessionHarness h;
  std::string pdf = test::KitPdf(h.dir, "signed.pdf", R"({"fields": [{"name": "A"}]})");
  ASSERT_FALSE(pdf.empty());
  std::string text(AsText(test::ReadFile(pdf)));
  std::string lines;
  for (int i = 0; i < 80000; ++i) lines += "filler that the parse reads past while it finds the objects\n";
  text.insert(text.find('\n') + 1, lines);
  const std::string large = h.dir / "large.pdf";
  test::WriteFile(large, text);
  h.session->Initialise(std::nullopt);

  h.port.documentAnswers = {large};
  h.port.stopAfterReports = 2;
  OpenResult result = OpenDocument(*h.session);
  EXPECT_EQ(result.outcome, OpenOutcome::Cancelled);
  EXPECT_EQ(h.port.progress.size(), 2u);
  EXPECT_TRUE(h.port.messages.empty()) << ::testing::PrintToString(h.port.MessageIds());
  EXPECT_FALSE(h.session->documentLoaded);
  EXPECT_EQ(h.session->documentEngine->FormFieldCount(), 0);

  // The same document opens when left to parse, and its signature is there.
  h.port.documentAnswers = {large};
  h.port.stopAfterReports = -1;
  h.port.progress.clear();
  EXPECT_EQ(OpenDocument(*h.session).outcome, OpenOutcome::Opened);
  EXPECT_GE(h.port.progress.size(), 3u);
  EXPECT_EQ(h.session->documentEngine->FormFieldCount(), 1);

  // qpdf's mending takes a time quadratic in the number of comment lines
  // (a quarter of an hour for these): a stop must end it too.
  std::string comments(AsText(test::ReadFile(pdf)));
  std::string commentLines;
  for (int i = 0; i < 60000; ++i) commentLines += "% a comment line that the parse reads past\n";
  comments.insert(comments.find('\n') + 1, commentLines);
  const std::string commented = h.dir / "commented.pdf";
  test::WriteFile(commented, comments);
  h.port.documentAnswers = {commented};
  h.port.stopAfterReports = 2;
  h.port.progress.clear();
  EXPECT_EQ(OpenDocument(*h.session).outcome, OpenOutcome::Cancelled);
  // The command line's open can be stopped the same way.
  SessionHarness again;
  again.port.stopAfterReports = 1;
  again.session->Initialise(std::nullopt);
  EXPECT_EQ(again.session->OpenFromCommandLine(large).outcome, OpenOutcome::Cancelled);
  EXPECT_TRUE(again.port.messages.empty());
}

// A signed TIFF of a few megabytes of image: its check hashes them all,
// reporting about every megabyte, when it opens or when it is checked.
class LargeKitTiff : public KitCommands {
 protected:
  void SetUp() override {
    KitCommands::SetUp();
    path_ = test::KitTiff(dir_, "large.tif",
                          R"({"pages": [{"width": 1600, "height": 1200, "signatures": [{}]},
                                        {"width": 1600, "height": 1200}]})");
    ASSERT_FALSE(path_.empty());
    ASSERT_EQ(test::Run("tiffinfo " + Quote(path_) + " >/dev/null 2>&1"), 0);
  }

  test::TempDir dir_;
  std::string path_;
};

TEST_F(LargeKitTiff, CheckStopsHashingAtTheReportAnsweredWithCancel) {
  struct Case {
    int stopAt;
    DocumentVerdict verdict;
    std::vector<int> messages;
  } cases[] = {
      {-1, DocumentVerdict::Intact, {2049}},
      {2, DocumentVerdict::Cancelled, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stopAt);
    // An image of its own, so that no earlier check answers for it.
    GlobalBlock image;
    ASSERT_TRUE(ReadFileToGlobal(path_, image));
    LibtiffTiffSeal seal;
    const IntegrityCheckContext context = test::TiffCheckContext(path_, seal, image);
    test::ScriptedPort port;
    port.stopAfterReports = c.stopAt;
    IntegrityCheckResult result = CheckIntegrity(context, port);
    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(result.Trusted(), c.verdict == DocumentVerdict::Intact);
    EXPECT_EQ(port.MessageIds(), c.messages);
    if (c.stopAt < 0) {
      EXPECT_GE(port.progress.size(), 4u);
      ExpectSteadyProgress(port.progress);
    } else {
      EXPECT_EQ(port.progress.size(), static_cast<std::size_t>(c.stopAt));
    }
  }
}

TEST_F(LargeKitTiff, OpenCancelledWhileCheckingLeavesNoDocument) {
  SessionHarness h;
  h.session->Initialise(std::nullopt);
  h.port.documentAnswers = {path_};
  h.port.stopAfterReports = 2;
  EXPECT_EQ(OpenDocument(*h.session).outcome, OpenOutcome::Cancelled);
  EXPECT_EQ(h.port.progress.size(), 2u);
  ExpectCancelledOpenLeftNoDocument(h);

  // Left to run, the open checks the TIFF whole, and the check command then
  // answers from that without hashing again.
  h.port.documentAnswers = {path_};
  h.port.stopAfterReports = -1;
  h.port.progress.clear();
  EXPECT_EQ(OpenDocument(*h.session).outcome, OpenOutcome::Opened);
  EXPECT_TRUE(h.session->documentLoaded);
  ExpectSteadyProgress(h.port.progress);
  h.port.progress.clear();
  IntegrityCheckResult result = CheckIntegrity(*h.session);
  EXPECT_EQ(result.verdict, DocumentVerdict::Intact);
  EXPECT_EQ(h.port.MessageIds(), std::vector<int>{2049});
  EXPECT_TRUE(h.port.progress.empty());
}

TEST_F(KitCommands, OpenTellsItsOutcome) {
  SessionHarness h;
  std::string tiff = test::KitTiff(h.dir, "scan.tif", R"({"embedPdf": true, "pages": [{"signatures": [{}]}]})");
  test::WriteFile(h.dir / "notes.pdf", "not a document at all");
  h.session->Initialise(std::nullopt);

  struct Case {
    std::optional<std::string> chosen;
    OpenOutcome outcome;
    OpenFailure failure;
  } cases[] = {
      {std::nullopt, OpenOutcome::NotChosen, OpenFailure::None},
      {h.dir / "notes.pdf", OpenOutcome::Failed, OpenFailure::NotADocument},
      {tiff, OpenOutcome::Opened, OpenFailure::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen.value_or("(cancelled)"));
    h.port.documentAnswers = {c.chosen};
    OpenResult result = OpenDocument(*h.session);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.failure, c.failure);
    EXPECT_EQ(h.session->documentLoaded, c.outcome == OpenOutcome::Opened);
  }
  // The PDF the TIFF carried was written whole: qpdf finds nothing wrong with it.
  EXPECT_EQ(test::Run("qpdf --check " + Quote(ExtractedPdfPath(tiff)) + " >/dev/null"), 0);
  EXPECT_EQ(h.session->documentPath, ExtractedPdfPath(tiff));
}

}  // namespace
}  // namespace kv

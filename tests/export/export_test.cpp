// The export command on documents from the signing kit: file names, file
// contents, the summary and the messages that skip a signature or end the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/ini_file.h"
#include "export/export_signature_data.h"
#include "support/fake_engine.h"
#include "support/kit_documents.h"

namespace kv {
namespace {

using test::SessionHarness;
using test::SharedKeys;

// The lines the three-point record gives: the first pressure reads 0, times
// count from the first point.
constexpr const char* kThreePointCsv = "10,20,0,0\n11,21,7,10\n12,22,0,20\n";

// Builds one object of a kit spec: the shared three-point record as "record", then `members`. A
// comma is always put before `members`, so it must not be empty. For example,
// WithRecord(R"("name": "A")") gives {"record": <record>, "name": "A"}.
std::string WithRecord(const std::string& members) {
  return std::string(R"({"record": )") + test::kThreePointRecord + ", " + members + "}";
}

// Lists every entry below `folder`, files and subfolders alike, relative to `folder`, so a
// comparison sees exactly what an export left there. The std::filesystem iterator throws if
// `folder` does not exist.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.insert(std::filesystem::relative(entry.path(), folder).string());
  return names;
}

// A kit document of each source the export walks (seal fields, form fields,
// a TIFF's signatures of `tiffKind`), each with `signatures` signatures.
struct SourceDocument {
  // The ".pdf" ending of this name makes Make build a PDF; any other name builds a TIFF.
  std::string name;
  std::string spec;

  // Returns the path of the document that the kit helper creates in `dir` under `name`.
  std::string Make(const test::TempDir& dir) const {
    return name.ends_with(".pdf") ? test::KitPdf(dir, name, spec) : test::KitTiff(dir, name, spec);
  }
};

// Gives three sources in a fixed order: seal fields, named form fields, then TIFF signatures of
// `tiffKind`.
std::vector<SourceDocument> EachSource(int signatures, const std::string& tiffKind) {
  // Joins `signatures` copies of `item` with commas, so 3 turns "x" into "x,x,x". A count below 2
  // still leaves one copy, because the loop starts at 1.
  auto repeated = [signatures](const std::string& item) {
    std::string list = item;
    for (int i = 1; i < signatures; ++i) list += "," + item;
    return list;
  };
  return {
      {"doc.pdf", "{\"fields\": [" + repeated(WithRecord(R"("method": "seal")")) + "]}"},
      {"doc.pdf", "{\"fields\": [" + repeated(WithRecord(R"("name": "F")")) + "]}"},
      {"doc.tif", "{\"pages\": [{\"signatures\": [" + repeated(WithRecord(R"("kind": ")" + tiffKind + "\"")) + "]}]}"},
  };
}

class Export : public ::testing::Test {
 protected:
  // Stops each test at once when the shared kit keys could not be made, since most exports below
  // read them.
  void SetUp() override { ASSERT_TRUE(SharedKeys::Get().ok()); }

  // Opens `document`, picks the output folder and exports.
  ExportResult Run(SessionHarness& h, const std::string& document) {
    // EXPECT rather than ASSERT: a failed open still runs the export, so the later checks show
    // what it did.
    EXPECT_TRUE(h.Open(document));
    // The port answers folder dialogs from a queue. Pushing this answer before the export makes
    // its one folder pick return `out`.
    h.port.folderAnswers.push_back({FolderAnswer::Ok, out.path().string()});
    return ExportSignatureData(*h.session);
  }
  std::string Out(const std::string& name) const { return out / name; }

  // A fresh temporary output folder for each test.
  test::TempDir out;
};

TEST_F(Export, SealFieldsAreNumberedAndSummarised) {
  SessionHarness h;
  h.UseKitKey();
  // The raw record bytes that each .sdb file must hold unchanged.
  Bytes record = test::KitRecord(h.dir, test::kThreePointRecord);
  std::string pdf = test::KitPdf(h.dir, "contract.pdf", R"({"fields": [)" +
      WithRecord(R"("name": "A", "method": "seal")") + "," + WithRecord(R"("name": "B", "method": "seal")") + "]}");
  ExportResult result = Run(h, pdf);

  ASSERT_EQ(h.port.folderPicks.size(), 1u);
  EXPECT_EQ(h.port.folderPicks[0].prompt, "Please select an export folder:");
  EXPECT_EQ(h.port.folderPicks[0].preset, HomeFolder());
  // The fields are named A and B, yet no name appears: seal fields are numbered only, 001 and 002
  // in field order.
  EXPECT_EQ(FilesIn(out.path().string()),
            (std::set<std::string>{"contract.pdf_001.sdb", "contract.pdf_001.csv", "contract.pdf_002.sdb",
                                   "contract.pdf_002.csv"}));
  EXPECT_EQ(test::ReadFile(Out("contract.pdf_002.sdb")), record);
  EXPECT_EQ(AsText(test::ReadFile(Out("contract.pdf_001.csv"))), kThreePointCsv);
  // 2036 is the summary, whose text is checked next. Its first count is the signatures written,
  // its second the signed fields found.
  ASSERT_EQ(h.port.MessageIds(), std::vector<int>{2036});
  EXPECT_EQ(h.port.messages[0].text, "The 2 signatures from 2 exported successfully!");
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(result.total, 2);
  // Each written signature gives an .sdb and a .csv file, so 2 signatures give 4 files.
  EXPECT_EQ(result.files.size(), 4u);
  EXPECT_EQ(result.outcome, ExportOutcome::Finished);
}

TEST_F(Export, ASealFieldThatDoesNotDecryptIsToldAndPassed) {
  SessionHarness h;
  h.UseKitKey();
  // Both seal streams are stored without flate before the first seal record is damaged.
  std::string pdf = test::KitPdf(h.dir, "contract.pdf", R"({"fields": [)" +
      WithRecord(R"("name": "A", "method": "seal", "sealStreamFlate": false)") + "," +
      WithRecord(R"("name": "B", "method": "seal", "sealStreamFlate": false)") + "]}");
  test::DamageFirstSealRecord(pdf);
  ExportResult result = Run(h, pdf);
  // Only the second field's files appear, still numbered 002, so the failed field used up number
  // 001.
  EXPECT_EQ(FilesIn(out.path().string()),
            (std::set<std::string>{"contract.pdf_002.sdb", "contract.pdf_002.csv"}));
  // 2031 is told for the field that does not decrypt, and the run goes on to the summary: 1
  // written of 2.
  ASSERT_EQ(h.port.MessageIds(), (std::vector<int>{2031, 2036}));
  EXPECT_EQ(h.port.messages[1].text, "The 1 signatures from 2 exported successfully!");
  EXPECT_EQ(result.written, 1);
}

TEST_F(Export, FormFieldNamesAreCutSanitisedAndKeptInsideTheFolder) {
  SessionHarness h;
  h.UseKitKey();
  Bytes record = test::KitRecord(h.dir, test::kThreePointRecord);
  const std::string longName(70, 'n');
  // Form fields put their name between the document name and the number. ':' and '/' become '_',
  // so "Sig:1/2" gives "Sig_1_2". The 70-letter name is cut to 64. The field with method "none"
  // gets no files and no number, so numbers run 001 to 005.
  std::string pdf = test::KitPdf(h.dir, "contract.pdf", R"({"fields": [)" +
      WithRecord(R"("name": "Sig:1/2")") + "," +
      WithRecord(R"("name": ")" + longName + R"(")") + "," +
      WithRecord(R"("name": "Unsigned", "method": "none")") + "," +
      WithRecord(R"("name": "..")") + "," +
      WithRecord(R"("name": "../../escape", "method": "standard")") + "," +
      WithRecord(R"("name": "-rf", "method": "sd2")") + "]}");
  ExportResult result = Run(h, pdf);

  const std::string cut(64, 'n');
  EXPECT_EQ(FilesIn(out.path().string()),
            (std::set<std::string>{
                "contract.pdf_Sig_1_2_001.sdb", "contract.pdf_Sig_1_2_001.csv",
                "contract.pdf_" + cut + "_002.sdb", "contract.pdf_" + cut + "_002.csv",
                "contract.pdf_.._003.sdb", "contract.pdf_.._003.csv",
                "contract.pdf_.._.._escape_004.sdb", "contract.pdf_.._.._escape_004.csv",
                "contract.pdf_-rf_005.sdb", "contract.pdf_-rf_005.csv"}));
  EXPECT_EQ(test::ReadFile(Out("contract.pdf_Sig_1_2_001.sdb")), record);
  // The Standard field is exported without any key file being read.
  EXPECT_EQ(test::ReadFile(Out("contract.pdf_.._.._escape_004.sdb")), record);
  // The sd2 field yields the same point lines as the other fields.
  EXPECT_EQ(AsText(test::ReadFile(Out("contract.pdf_-rf_005.csv"))), kThreePointCsv);
  EXPECT_EQ(h.port.MessageIds(), std::vector<int>{2036});
  EXPECT_EQ(h.port.messages[0].text, "The 5 signatures from 5 exported successfully!");
  EXPECT_EQ(result.total, 5);  // the unsigned field is not counted
}

TEST_F(Export, AStandardFieldNeedsNoKeyAtAll) {
  SessionHarness h;  // no key chosen
  // No key is chosen and none is asked for, yet the one standard field is written.
  std::string pdf = test::KitPdf(h.dir, "c.pdf", "{\"fields\": [" + WithRecord(R"("name": "S", "method": "standard")") + "]}");
  ExportResult result = Run(h, pdf);
  EXPECT_EQ(h.port.MessageIds(), std::vector<int>{2036});
  EXPECT_TRUE(h.port.keyDialogs.empty());
  EXPECT_EQ(result.written, 1);
}

TEST_F(Export, FormFieldFailuresSkipTheFieldOrEndTheRun) {
  SessionHarness keys;
  // One document with a standard field, a field named Rsa without a method and an sd2 field. A run
  // that stops keeps the standard field's two files. The PEM case passes the Rsa field too, then
  // stops at the sd2 field with four files.
  std::string pdf = test::KitPdf(keys.dir, "c.pdf", R"({"fields": [)" +
      WithRecord(R"("name": "Std", "method": "standard")") + "," + WithRecord(R"("name": "Rsa")") + "," +
      WithRecord(R"("name": "Pad", "method": "sd2")") + "]}");
  // A PEM copy of the shared key, written into this harness's folder.
  std::string pem = keys.dir / "operator.pem";
  test::WriteFile(pem, test::ReadFile(SharedKeys::Get().key()));
  // `messages` holds the ids expected from the port, and `files` the number of files left in the
  // folder.
  struct Case {
    const char* label;
    std::string key, password;
    std::vector<int> messages;  // no summary after a run that ended
    std::size_t files;
  } cases[] = {
      {"key file gone", keys.dir / "gone.p12", "x", {2025}, 2},
      {"wrong password", SharedKeys::Get().p12(), "wrong", {2033}, 2},
      {"PEM key for pad-library data", pem, "", {2055}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempDir folder;
    SessionHarness h;
    ASSERT_TRUE(h.Open(pdf));
    // Key path and password are set on the session directly, so the export has a key without a
    // dialog.
    h.session->keyFilePath = c.key;
    h.session->keyPassword = SecretText(c.password);
    h.port.folderAnswers.push_back({FolderAnswer::Ok, folder.path().string()});
    EXPECT_EQ(ExportSignatureData(*h.session).outcome, ExportOutcome::Stopped);
    EXPECT_EQ(h.port.MessageIds(), c.messages);
    EXPECT_EQ(FilesIn(folder.path().string()).size(), c.files);  // files written stay
    EXPECT_TRUE(h.port.keyDialogs.empty());  // form fields never ask for a key
  }

  // Data that does not parse and a container without a record skip their field.
  test::ScriptedPort port;
  SessionComponents components = StandardComponents();
  // A fake engine with hand-written field dictionaries. NoData carries ciphered seal data that
  // does not parse, Short has an empty SIGN_DATA, and Good has 40 bytes of 'r'.
  components.documentEngine = std::make_unique<test::FakeEngine>(std::vector<test::FakeEngine::Field>{
      {"NoData", "<<\n/Filter /Valdrone.Seal\n/ValdroneCipheredData (0102)\n>>"},
      {"Short", test::StandardDictionary("<SIGN_DATA></SIGN_DATA>")},
      {"Good", test::StandardDictionary("<SIGN_DATA>" + std::string(40, 'r') + "</SIGN_DATA>")},
  });
  // This session is built directly, so the document state is set by hand below instead of by
  // opening a file.
  Session session(port, std::move(components), {keys.dir / "s.ini", false, Language::English});
  session.documentPath = "/fake/doc.pdf";
  session.documentLoaded = session.isPdfDocument = true;
  port.folderAnswers.push_back({FolderAnswer::Ok, out.path().string()});
  ExportResult result = ExportSignatureData(session);
  // Each failing field gets its own message and the run carries on: 2032 for NoData, 2038 for
  // Short, then the summary.
  EXPECT_EQ(port.MessageIds(), (std::vector<int>{2032, 2038, 2036}));
  EXPECT_EQ(port.messages[0].text, "The export of the signature data for NoData failed.");
  EXPECT_EQ(port.messages[1].text, "Prepare SignData for Short failed.");
  EXPECT_EQ(port.messages[2].text, "The 1 signatures from 3 exported successfully!");
  // The counter moved on for the field whose container failed.
  EXPECT_EQ(FilesIn(out.path().string()), (std::set<std::string>{"doc.pdf_Good_002.sdb", "doc.pdf_Good_002.csv"}));
  // A record that does not decode still counts, with an empty point file.
  EXPECT_EQ(result.written, 1);
  // The 40 bytes are written as the .sdb, but they give no points, so the .csv exists and is
  // empty.
  EXPECT_TRUE(test::ReadFile(Out("doc.pdf_Good_002.csv")).empty());
}

TEST_F(Export, TiffSignaturesAreNumberedAndAKeyThatDoesNotMatchStopsTheLoop) {
  SessionHarness h;
  Bytes record = test::KitRecord(h.dir, test::kThreePointRecord);
  // Two pages with three signatures: a plain record, an encrypted record, and a container on the
  // second page.
  std::string tiff = test::KitTiff(h.dir, "scan.tif", R"({"pages": [{"signatures": [)" +
      WithRecord(R"("kind": "plain-record")") + "," + WithRecord(R"("kind": "encrypted-record")") + "]}, " +
      R"({"signatures": [)" + WithRecord(R"("kind": "container")") + "]}]}");
  // No key is chosen beforehand, so one key dialog is answered with the shared key and the kit
  // password.
  h.port.keyAnswers.push_back({true, SharedKeys::Get().p12(), test::KitPassword()});
  ExportResult result = Run(h, tiff);
  EXPECT_EQ(h.port.keyDialogs.size(), 1u);
  // Numbering runs across pages, 001 to 003, and each signature leaves an .sdb and a .csv: 6
  // files.
  EXPECT_EQ(FilesIn(out.path().string()).size(), 6u);
  for (const char* name : {"scan.tif_001.sdb", "scan.tif_002.sdb", "scan.tif_003.sdb"})
    EXPECT_EQ(test::ReadFile(Out(name)), record) << name;
  EXPECT_EQ(AsText(test::ReadFile(Out("scan.tif_003.csv"))), kThreePointCsv);
  EXPECT_EQ(h.port.messages.back().text, "The 3 signatures from 3 exported successfully!");
  EXPECT_EQ(result.written, 3);

  test::TempDir folder;
  SessionHarness wrong;
  ASSERT_TRUE(wrong.Open(tiff));
  // A wrong password: the plain record is still written, then the encrypted one ends the loop with
  // 2033.
  wrong.session->keyFilePath = SharedKeys::Get().p12();
  wrong.session->keyPassword = SecretText("wrong");
  wrong.port.folderAnswers.push_back({FolderAnswer::Ok, folder.path().string()});
  EXPECT_EQ(ExportSignatureData(*wrong.session).outcome, ExportOutcome::Stopped);
  // Unlike the form-field runs above, a stopped TIFF run still ends with the summary, which counts
  // 1 of 3.
  EXPECT_EQ(wrong.port.MessageIds(), (std::vector<int>{2033, 2036}));
  EXPECT_EQ(wrong.port.messages[1].text, "The 1 signatures from 3 exported successfully!");
}

TEST_F(Export, NothingHappensWithoutAFolderAndNothingIsFoundWithoutFields) {
  SessionHarness h;
  std::string pdf = test::KitPdf(h.dir, "blank.pdf", R"({"fields": []})");
  ASSERT_TRUE(h.Open(pdf));
  // Cancel and an answer without a file-system path both end with NoFolder and tell the user
  // nothing.
  for (FolderAnswer answer : {FolderAnswer::Cancel, FolderAnswer::NoFileSystemPath}) {
    h.port.folderAnswers.push_back({answer, out.path().string()});
    ExportResult result = ExportSignatureData(*h.session);
    EXPECT_FALSE(result.folderChosen);
    EXPECT_EQ(result.outcome, ExportOutcome::NoFolder);
  }
  EXPECT_TRUE(h.port.messages.empty());
  h.port.folderAnswers.push_back({FolderAnswer::Ok, out.path().string()});
  // A folder is given, but the document has no fields: 2037 is told, NoSignatures is returned, and
  // nothing is written.
  EXPECT_EQ(ExportSignatureData(*h.session).outcome, ExportOutcome::NoSignatures);
  EXPECT_EQ(h.port.MessageIds(), std::vector<int>{2037});
  EXPECT_TRUE(FilesIn(out.path().string()).empty());

  SessionHarness none;  // nothing open
  none.port.folderAnswers.push_back({FolderAnswer::Ok, out.path().string()});
  // With no document open the result is NoDocument, again without any message.
  EXPECT_EQ(ExportSignatureData(*none.session).outcome, ExportOutcome::NoDocument);
  EXPECT_TRUE(none.port.messages.empty());
}

TEST_F(Export, ASealFieldWithAnEmptyKeyPathAsksForTheKeyAndCancelEndsSilently) {
  SessionHarness h;
  // No key is chosen and no key answer is queued, so the one key dialog ends as cancelled. The run
  // ends with NoKey, no message and no file.
  std::string pdf = test::KitPdf(h.dir, "c.pdf", "{\"fields\": [" + WithRecord(R"("name": "A", "method": "seal")") + "]}");
  ExportResult result = Run(h, pdf);
  EXPECT_EQ(h.port.keyDialogs.size(), 1u);
  EXPECT_TRUE(h.port.messages.empty());
  EXPECT_TRUE(FilesIn(out.path().string()).empty());
  EXPECT_EQ(result.written, 0);
  EXPECT_EQ(result.outcome, ExportOutcome::NoKey);
}

// The window may change its document and key while the export runs (the
// command runs on a worker thread); the export keeps to what it started with.
TEST_F(Export, TheDocumentAndKeyAreThoseOfTheStart) {
  // Record bytes made from the three-point record, compared with every .sdb written below.
  Bytes record = test::KitRecord(out, test::kThreePointRecord);
  for (const SourceDocument& c : EachSource(2, "encrypted-record")) {
    SCOPED_TRACE(c.spec);
    test::TempDir folder;
    SessionHarness h;
    h.UseKitKey();
    ASSERT_TRUE(h.Open(c.Make(h.dir)));
    Session& session = *h.session;
    // Before any key is read: another key, with a password it does not take.
    h.port.duringFolderPick = [&] {
      session.keyFilePath = h.dir / "other.p12";
      session.keyPassword = SecretText("wrong");
    };
    // Before the first signature is read: another document.
    h.port.duringProgress = [&](int done, int) {
      // Done count 0 is the report before the first signature, so the path changes before any
      // signature is read.
      if (done == 0) session.documentPath = h.dir / "other.pdf";
    };
    h.port.folderAnswers.push_back({FolderAnswer::Ok, folder.path().string()});
    ExportResult result = ExportSignatureData(session);

    EXPECT_EQ(result.outcome, ExportOutcome::Finished);
    EXPECT_EQ(h.port.MessageIds(), std::vector<int>{2036});
    EXPECT_TRUE(h.port.keyDialogs.empty());
    EXPECT_EQ(result.written, 2);
    ASSERT_EQ(result.files.size(), 4u);
    for (const std::string& file : result.files) {
      // rfind(name, 0) == 0 checks that each file name starts with the name of the document opened
      // at the start.
      EXPECT_EQ(std::filesystem::path(file).filename().string().rfind(c.name, 0), 0u) << file;
      if (file.ends_with(".sdb")) {
        EXPECT_EQ(test::ReadFile(file), record) << file;
      }
    }
  }
}

TEST_F(Export, AKeyChosenDuringTheExportServesTheExportAndIsTheWindowsKeyAfterwards) {
  SessionHarness h;
  std::string pdf = test::KitPdf(h.dir, "c.pdf", "{\"fields\": [" + WithRecord(R"("name": "A", "method": "seal")") + "]}");
  h.port.keyAnswers.push_back({true, SharedKeys::Get().p12(), test::KitPassword()});
  ExportResult result = Run(h, pdf);
  EXPECT_EQ(h.port.keyDialogs.size(), 1u);
  EXPECT_EQ(result.outcome, ExportOutcome::Finished);
  EXPECT_EQ(result.written, 1);
  // As after the key button: the next command needs no dialog.
  EXPECT_EQ(h.session->keyFilePath, SharedKeys::Get().p12());
  EXPECT_TRUE(h.session->keyLoaded);
}

TEST_F(Export, CancelBesideTheProgressStopsAfterTheSignatureAtHand) {
  for (const SourceDocument& c : EachSource(3, "plain-record")) {
    SCOPED_TRACE(c.spec);
    test::TempDir folder;
    SessionHarness h;
    h.UseKitKey();
    ASSERT_TRUE(h.Open(c.Make(h.dir)));
    // The first report comes before the first signature, the second after it.
    h.port.stopAfterReports = 2;
    h.port.folderAnswers.push_back({FolderAnswer::Ok, folder.path().string()});
    ExportResult result = ExportSignatureData(*h.session);
    EXPECT_EQ(result.outcome, ExportOutcome::Cancelled);
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(FilesIn(folder.path().string()).size(), 2u);
  }
}

}  // namespace
}  // namespace kv

/*
 * Checks the name helpers and file writers that the export uses. SanitizeFileName, DocumentName
 * and ExportBaseName build the output names; WriteSdbFile and WriteCsvFile return a
 * FileWriteResult. ReportFileWrite turns that result into a message on the port only when a write
 * failed. The results tell Written, SameFileThere, NoRecord or Failed, with a reason.
 */
#include <gtest/gtest.h>

#include "export/export_names.h"
#include "export/export_signature_data.h"
#include "export/signature_files.h"
#include "support/scripted_port.h"
#include "support/test_files.h"

namespace kv {
namespace {

TEST(ExportNames, ReservedCharactersBecomeUnderscores) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Sig:1/2", "Sig_1_2"},
      {R"(a\b/c:d*e?f"g<h>i|j)", "a_b_c_d_e_f_g_h_i_j"},
      {std::string("cut\0here", 8), "cut_here"},
      {"Jörg Weiß", "Jörg Weiß"},
  };
  for (Case& c : cases) {
    SanitizeFileName(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(ExportNames, BaseNamesKeepToTheFolderAndToSixtyFourCharacters) {
  EXPECT_EQ(DocumentName("/docs/contract.pdf"), "contract.pdf");
  EXPECT_EQ(DocumentName("contract.pdf"), "contract.pdf");
  // The number is padded to at least three digits, so 7 gives "007" while 1234 stays as it is. The
  // folder "/" is not doubled.
  EXPECT_EQ(ExportBaseName("/out", "c.pdf", "", 7), "/out/c.pdf_007");
  EXPECT_EQ(ExportBaseName("/", "c.pdf", "", 1234), "/c.pdf_1234");
  EXPECT_EQ(ExportBaseName("/out", "c.pdf", "../x", 1), "/out/c.pdf_.._x_001");
  // 64 characters, not bytes: a two-byte letter is never split.
  std::string name = std::string(63, 'a') + "ää";
  EXPECT_EQ(ExportBaseName("/out", "c.pdf", name, 1), "/out/c.pdf_" + std::string(63, 'a') + "ä_001");
  EXPECT_EQ(FirstCharacters("abc", 64), "abc");
}

TEST(SignatureFiles, WritersReportWhatTheyCouldNotWrite) {
  using Outcome = FileWriteResult::Outcome;
  test::TempDir dir;
  test::ScriptedPort port;
  Messenger messenger{port, Language::English};
  // Text that is no record: the .sdb takes it as given, and the .csv is written with no lines.
  const Bytes notARecord = ToBytes("no record at all, just text");
  // What the export command makes of each result.
  auto told = [&](FileWriteResult result) {
    ReportFileWrite(messenger, result);
    return result.outcome;
  };

  EXPECT_EQ(told(WriteSdbFile(dir / "a.sdb", notARecord)), Outcome::Written);
  EXPECT_EQ(test::ReadFile(dir / "a.sdb"), notARecord);
  EXPECT_EQ(told(WriteCsvFile(dir / "a.csv", notARecord)), Outcome::Written);  // empty, and still written
  EXPECT_TRUE(std::filesystem::exists(dir / "a.csv"));
  EXPECT_TRUE(test::ReadFile(dir / "a.csv").empty());
  EXPECT_TRUE(port.messages.empty());

  // Empty data gives NoRecord, creates no file and tells nothing.
  EXPECT_EQ(told(WriteSdbFile(dir / "b.sdb", {})), Outcome::NoRecord);
  EXPECT_EQ(told(WriteCsvFile(dir / "b.csv", {})), Outcome::NoRecord);
  EXPECT_FALSE(std::filesystem::exists(dir / "b.csv"));
  EXPECT_TRUE(port.messages.empty());

  EXPECT_EQ(told(WriteSdbFile(dir / "missing/c.sdb", notARecord)), Outcome::Failed);
  EXPECT_EQ(told(WriteCsvFile(dir / "missing/c.csv", notARecord)), Outcome::Failed);
  // Each failed write in a missing folder is told once with 2029, in a box that is not system
  // modal.
  EXPECT_EQ(port.MessageIds(), (std::vector<int>{2029, 2029}));
  EXPECT_FALSE(port.messages[0].systemModal);

  // A link planted at the name is not followed.
  test::WriteFile(dir / "target", "keep");
  std::filesystem::create_symlink(dir / "target", dir / "link.sdb");
  // The write fails, and the file the link points to keeps its contents.
  EXPECT_EQ(told(WriteSdbFile(dir / "link.sdb", notARecord)), Outcome::Failed);
  EXPECT_EQ(AsText(test::ReadFile(dir / "target")), "keep");
}

TEST(SignatureFiles, ResultsSayWhatBecameOfThePath) {
  using Outcome = FileWriteResult::Outcome;
  using Reason = FileWriteResult::Reason;
  test::TempDir dir;
  const Bytes record = ToBytes("record bytes");
  test::WriteFile(dir / "same.sdb", record);
  test::WriteFile(dir / "other.sdb", "other bytes");
  struct Case {
    std::string path;
    Outcome outcome;
    Reason reason;
  } cases[] = {
      {dir / "new.sdb", Outcome::Written, Reason::None},
      // A second export of the same signature finds its own file: nothing to do.
      {dir / "same.sdb", Outcome::SameFileThere, Reason::None},
      {dir / "other.sdb", Outcome::Failed, Reason::PathTaken},
      {dir / "missing/x.sdb", Outcome::Failed, Reason::CannotCreate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    FileWriteResult result = WriteSdbFile(c.path, record);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(result.path, c.path);
    // InPlace is true for Written and SameFileThere, where the file at the path holds the record.
    EXPECT_EQ(result.InPlace(), c.outcome != Outcome::Failed);
  }
  // A path taken by other bytes fails without those bytes being overwritten.
  EXPECT_EQ(AsText(test::ReadFile(dir / "other.sdb")), "other bytes");
}

}  // namespace
}  // namespace kv

/*
 * Checks the file helpers that the open command relies on. It sniffs a file's kind from its first
 * bytes and reads a TIFF whole into a GlobalBlock. It also derives the PDF name for a TIFF and
 * writes the PDF carried inside a TIFF. The writer is driven through a Messenger over a
 * ScriptedPort, so that every message box it raises can be counted and inspected afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/document_files.h"
#include "support/scripted_port.h"
#include "support/test_files.h"

namespace kv {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The names are chosen to disagree with the contents, so any case that passes on the extension
// alone fails here; a header that is too short or of the wrong version counts as neither kind.
TEST(DocumentFiles, KindComesFromTheFirstBytesNotTheName) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    bool pdf;
    bool tiff;
  } cases[] = {
      {"x.pdf", std::string("II*\0rest", 8), false, true},
      {"x.tif", "%PDF-1.4\n", true, false},
      {"new.pdf", "%PDF-2.0\n", false, false},
      {"big.tif", std::string("MM\0*rest", 8), false, false},
      {"short.pdf", "%PDF-1.", false, false},  // fewer than 8 bytes
      {"short.tif", std::string("II*", 3), false, false},
      {"empty", "", false, false},
  };
  // Each case writes its bytes and then asks both predicates, so that one file never counts as
  // both kinds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / c.name, c.bytes);
    EXPECT_EQ(IsPdfFile(dir / c.name), c.pdf);
    EXPECT_EQ(IsTiffFile(dir / c.name), c.tiff);
  }
  EXPECT_FALSE(IsPdfFile(dir / "missing.pdf"));
  EXPECT_FALSE(IsTiffFile(dir.path().string()));  // a folder
  // A reader opening a FIFO with no writer waits forever, so a regression here hangs the test run
  // instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "fifo.pdf").c_str(), 0600), 0);
  EXPECT_FALSE(IsPdfFile(dir / "fifo.pdf"));  // must not block on the pipe
}

// The block is filled by the first call and then reused for every failing call, which is what lets
// the last line show that failures do not clear it.
TEST(DocumentFiles, ReadFileToGlobalTakesTheWholeFileOrNothing) {
  TempDir dir;
  WriteFile(dir / "a.tif", std::string("II*\0abcdef", 10));
  GlobalBlock block;
  ASSERT_TRUE(ReadFileToGlobal(dir / "a.tif", block));
  EXPECT_EQ(block.size(), 10u);

  WriteFile(dir / "empty.tif", "");
  EXPECT_FALSE(ReadFileToGlobal(dir / "empty.tif", block));
  EXPECT_FALSE(ReadFileToGlobal("a.t", block));  // fewer than 4 characters
  EXPECT_FALSE(ReadFileToGlobal(dir / "missing.tif", block));
  EXPECT_EQ(block.size(), 10u);  // failures leave the block alone
}

TEST(DocumentFiles, ExtractedPdfNameChangesTheFileNameOnly) {
  struct Case {
    const char* tiff;
    const char* pdf;
  } cases[] = {
      {"/scans/a.tif", "/scans/a.pdf"},
      {"/scans/scan.tiff", "/scans/scanf.pdf"},
      {"/scans/a.TIF", "/scans/a.TIF.pdf"},
      {"/in.tif/scan.tif", "/in.tif/scan.pdf"},  // the folder keeps its ".tif"
      {"a.tif.tif", "a.pdf"},
      {"plain", "plain.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractedPdfPath(c.tiff), c.pdf) << c.tiff;
}

// One messenger is shared across all the calls, so the two empty-message checks also prove that
// none of the earlier successful writes raised a box.
TEST(DocumentFiles, ExtractedPdfMendsItsHeaderAndNeverReplacesAnotherFile) {
  TempDir dir;
  test::ScriptedPort port;
  Messenger messenger{port, Language::English};
  const std::string withZ = "%PDF-1.4Zbody";
  const std::string mended = "%PDF-1.4\nbody";
  std::string written;

  ASSERT_EQ(WriteExtractedPdf(dir / "a.pdf", ToBytes(withZ), messenger, written), ExtractedPdfWrite::Written);
  EXPECT_EQ(written, dir / "a.pdf");
  EXPECT_EQ(AsText(ReadFile(written)), mended);

  // The same bytes again: the file that stands there is used as it is.
  ASSERT_EQ(WriteExtractedPdf(dir / "a.pdf", ToBytes(withZ), messenger, written), ExtractedPdfWrite::Written);
  EXPECT_EQ(written, dir / "a.pdf");

  // Other bytes at that name: they stay, the PDF goes beside them.
  WriteFile(dir / "b.pdf", "someone else's file");
  // Once "b.pdf" is taken by other bytes, the next free name is "b-extracted.pdf", and after that
  // "b-extracted-2.pdf"; the original file is never overwritten.
  ASSERT_EQ(WriteExtractedPdf(dir / "b.pdf", ToBytes("%PDF-1.7\nxyz"), messenger, written),
            ExtractedPdfWrite::Written);
  EXPECT_EQ(written, dir / "b-extracted.pdf");
  EXPECT_EQ(AsText(ReadFile(dir / "b.pdf")), "someone else's file");
  EXPECT_EQ(AsText(ReadFile(written)), "%PDF-1.7\nxyz");  // no 'Z': unchanged
  ASSERT_EQ(WriteExtractedPdf(dir / "b.pdf", ToBytes("%PDF-1.7\nother"), messenger, written),
            ExtractedPdfWrite::Written);
  EXPECT_EQ(written, dir / "b-extracted-2.pdf");
  EXPECT_TRUE(port.messages.empty());

  // Empty input is reported as its own outcome without a message, while a folder that cannot be
  // written to yields NotStored and a warning box.
  EXPECT_EQ(WriteExtractedPdf(dir / "c.pdf", {}, messenger, written), ExtractedPdfWrite::NothingToWrite);
  EXPECT_TRUE(port.messages.empty());
  EXPECT_EQ(WriteExtractedPdf(dir / "no-such-folder/c.pdf", ToBytes("%PDF-1.4\n"), messenger, written),
            ExtractedPdfWrite::NotStored);
  ASSERT_EQ(port.MessageIds(), std::vector<int>{2029});
  EXPECT_EQ(port.messages[0].icon, BoxIcon::Exclamation);
  EXPECT_FALSE(port.messages[0].systemModal);
}

TEST(DocumentFiles, ExtractedPdfKeepsTheOrdinaryMode) {
  // A copy of the document, unlike the export's personal data: the umask decides.
  TempDir dir;
  test::ScriptedPort port;
  Messenger messenger{port, Language::English};
  std::string written;
  // With umask 022, a file created with the usual 0666 request ends up as 0644. The umask is
  // restored before the ASSERT, so that an early return cannot leave the process umask changed for
  // later tests.
  const mode_t saved = ::umask(022);
  ExtractedPdfWrite result = WriteExtractedPdf(dir / "a.pdf", ToBytes("%PDF-1.4\n"), messenger, written);
  ::umask(saved);
  ASSERT_EQ(result, ExtractedPdfWrite::Written);
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(written).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
}  // namespace kv

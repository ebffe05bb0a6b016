/*
 * Drives the open command end to end through a SessionHarness, whose ScriptedPort answers the file
 * dialog from a queue. A TIFF that carries a PDF is replaced by that PDF, written beside it; a
 * TIFF without one is shown as an image. A failed open unloads the document but keeps the old
 * window title. The command-line open path raises its own set of messages.
 */
#include <gtest/gtest.h>

#include "app/open_document.h"
#include "support/kit_documents.h"

namespace kv {
namespace {

using test::SessionHarness;
using test::SharedKeys;

// The %s placeholder is filled by FormatText with either true or false, so both TIFF tests build
// the same signed page and differ only in whether a PDF is embedded.
constexpr const char* kOneSignatureTiff =
    R"({"embedPdf": %s, "pages": [{"signatures": [{"kind": "plain-record", "user": "Anna Berg"}]}]})";

std::string TiffJson(bool embedPdf) {
  return FormatText(kOneSignatureTiff, {embedPdf ? "true" : "false"});
}

// Needs the shared kit keys, because the PDF that is opened here gets loaded and its buttons
// enabled.
TEST(OpenDocument, ATiffWithAPdfIsReplacedByThePdfWrittenBesideIt) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  SessionHarness h;
  std::string tiff = test::KitTiff(h.dir, "scan.tif", TiffJson(true));
  h.session->Initialise(std::nullopt);
  h.port.documentAnswers.push_back(tiff);
  OpenDocument(*h.session);

  std::string pdf = h.dir / "scan.pdf";
  EXPECT_TRUE(h.port.messages.empty());
  EXPECT_TRUE(h.session->documentLoaded);
  EXPECT_TRUE(h.session->isPdfDocument);
  EXPECT_FALSE(h.session->isTiffDocument);
  EXPECT_TRUE(h.session->tiffImage.empty());
  EXPECT_EQ(h.session->documentPath, pdf);
  EXPECT_EQ(h.session->windowTitle, pdf);
  EXPECT_EQ(h.view().documentPath(), pdf);
  EXPECT_TRUE(h.session->showButtonEnabled && h.session->checkButtonEnabled &&
              h.session->exportButtonEnabled);
  EXPECT_EQ(test::Run("qpdf --check " + test::Quote(pdf) + " >/dev/null 2>&1"), 0);

  // Opening it again reuses the PDF already written; a different file at
  // that name is left alone.
  h.port.documentAnswers.push_back(tiff);
  OpenDocument(*h.session);
  EXPECT_EQ(h.session->documentPath, pdf);
  // Writing different bytes at scan.pdf forces the third open to store its PDF under the
  // "-extracted" name instead.
  test::WriteFile(pdf, "%PDF-1.4\nnot the extracted one");
  h.port.documentAnswers.push_back(tiff);
  OpenDocument(*h.session);
  EXPECT_EQ(h.session->documentPath, h.dir / "scan-extracted.pdf");
  EXPECT_EQ(AsText(test::ReadFile(pdf)), "%PDF-1.4\nnot the extracted one");
  EXPECT_TRUE(h.session->documentLoaded);
}

TEST(OpenDocument, ATiffWithoutAPdfIsShownItself) {
  SessionHarness h;
  std::string tiff = test::KitTiff(h.dir, "scan.tif", TiffJson(false));
  h.session->Initialise(std::nullopt);
  h.port.documentAnswers.push_back(tiff);
  OpenDocument(*h.session);
  EXPECT_TRUE(h.port.messages.empty());
  EXPECT_TRUE(h.session->documentLoaded);
  EXPECT_TRUE(h.session->isTiffDocument);
  EXPECT_FALSE(h.session->isPdfDocument);
  EXPECT_FALSE(h.session->tiffImage.empty());
  EXPECT_EQ(h.session->windowTitle, tiff);
}

TEST(OpenDocument, AFailedOpenLeavesNoDocumentButTheOldTitle) {
  SessionHarness h;
  std::string pdf = test::KitPdf(h.dir, "a.pdf", R"({"fields": [{"name": "S"}]})");
  test::WriteFile(h.dir / "b.pdf", "%PDF-2.0\n");
  test::WriteFile(h.dir / "c.tif", std::string("II*\0garbage", 11));
  h.session->Initialise(std::nullopt);

  struct Case {
    std::string path;
    int message;
  } cases[] = {{h.dir / "b.pdf", 2022}, {h.dir / "c.tif", 2024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    h.port.messages.clear();
    h.port.documentAnswers.push_back(pdf);
    OpenDocument(*h.session);
    ASSERT_TRUE(h.session->documentLoaded);
    h.port.documentAnswers.push_back(c.path);
    OpenDocument(*h.session);
    EXPECT_EQ(h.port.MessageIds(), std::vector<int>{c.message});
    EXPECT_FALSE(h.session->documentLoaded);
    EXPECT_FALSE(h.session->exportButtonEnabled);
    EXPECT_EQ(h.session->documentPath, c.path);
    // The path moves to the failed file, but the title still names the last document that opened.
    EXPECT_EQ(h.session->windowTitle, pdf);
  }

  // Cancel changes nothing; the dialog starts in the last document's folder.
  h.port.documentPicks.clear();
  OpenDocument(*h.session);
  EXPECT_EQ(h.port.documentPicks, std::vector<std::string>{h.dir.path().string()});
  EXPECT_EQ(h.session->documentPath, h.dir / "c.tif");
}

TEST(OpenDocument, CommandLineOpenReportsItsOwnMessages) {
  SessionHarness h;
  test::WriteFile(h.dir / "x.pdf", "not a document at all");
  test::WriteFile(h.dir / "z.pdf", "%PDF-1.4\nno objects, no trailer");
  test::WriteFile(h.dir / "y.tif", std::string("II*\0garbage", 11));
  std::string pdf = test::KitPdf(h.dir, "a.pdf", R"({"fields": [{"name": "S"}]})");
  struct Case {
    std::string path;
    std::vector<int> messages;
    bool loaded;
  } cases[] = {
      {h.dir / "x.pdf", {2012}, false},
      {h.dir / "z.pdf", {2013}, false},
      {h.dir / "y.tif", {2016}, false},
      {h.dir / "missing.pdf", {2012}, false},
      {pdf, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh harness per case lets Initialise do the command-line open with no state carried over
    // from an earlier case.
    SessionHarness s;
    s.session->Initialise(c.path);
    EXPECT_EQ(s.port.MessageIds(), c.messages);
    EXPECT_EQ(s.session->documentLoaded, c.loaded);
    EXPECT_EQ(s.session->exportButtonEnabled, c.loaded);
    // The title is set only by a successful open, so it stays empty whenever the load fails.
    EXPECT_EQ(s.session->windowTitle, c.loaded ? c.path : "");
  }
}

}  // namespace
}  // namespace kv

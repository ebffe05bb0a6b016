// The main window opening documents and choosing keys, driven through its
// buttons and dialogs as a user would.
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include <filesystem>

#include "app/gui/private_key_dialog.h"
#include "components/qt/qt_document_display.h"
#include "gui/window_harness.h"

namespace kv::test {
namespace {

using gui::kIdCheck;
using gui::kIdExport;
using gui::kIdOpenDocument;
using gui::kIdOpenKey;
using gui::kIdShow;

constexpr const char* kOneField =
    R"({"pages": [{}], "fields": [{"name": "Customer", "page": 1, "rect": [72, 120, 272, 180]}]})";

struct ButtonState {
  bool show, check, exportData;
};

ButtonState Buttons(const WindowHarness& h) {
  return {h.window->button(kIdShow)->isEnabled(), h.window->button(kIdCheck)->isEnabled(),
          h.window->button(kIdExport)->isEnabled()};
}

TEST(MainWindowOpen, DocumentsByContentWithTheirMessagesAndTheButtonsFollowing) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  EXPECT_TRUE(h.Start().empty());
  // The template's state until the start-up ran, then no document: all three off.
  EXPECT_FALSE(Buttons(h).show);
  EXPECT_FALSE(Buttons(h).check);
  EXPECT_EQ(h.window->windowTitle().toStdString(), "Valdrone Keldra Vista");

  std::string pdf = KitPdf(h.dir, "contract.pdf", kOneField);
  std::string tiff = KitTiff(h.dir, "scan.tif", R"({"pages": [{"signatures": [{}]}, {}]})");
  std::string embedding = KitTiff(h.dir, "carrier.tif", R"({"embedPdf": true, "pages": [{}]})");
  std::string notADocument = h.dir / "notes.pdf";
  WriteFile(notADocument, "just some text, not a PDF");
  // Read by the document engine's recovery, refused by the renderer.
  std::string damaged = h.dir / "damaged.pdf";
  WriteFile(damaged, "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\ntrailer << /Root 1 0 R >>\n");
  std::string garbage = h.dir / "garbage.pdf";
  WriteFile(garbage, "%PDF-1.4\ngarbage only\n");
  std::string bigEndian = h.dir / "big.tif";
  ASSERT_EQ(test::Run("tiffcp -B " + Quote(tiff) + " " + Quote(bigEndian)), 0);

  struct Case {
    std::string path;
    std::vector<std::string> messages;
    std::string title;  // after the attempt
    int pages;
  } cases[] = {
      {pdf, {}, pdf, 1},
      {tiff, {}, tiff, 2},
      // The PDF inside is written beside the TIFF and opened instead.
      {embedding, {}, h.dir / "carrier.pdf", 1},
      {notADocument, {"The file is not a valid document!"}, h.dir / "carrier.pdf", 0},
      {bigEndian, {"The file is not a valid document!"}, h.dir / "carrier.pdf", 0},
      {damaged, {"The file could not be loaded into the display."}, h.dir / "carrier.pdf", 0},
      {garbage, {"The file could not be loaded into the Document Engine!"}, h.dir / "carrier.pdf", 0},
      {tiff, {}, tiff, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<SeenBox> boxes = h.OpenDocument(c.path);
    EXPECT_EQ(Texts(boxes), c.messages);
    for (const SeenBox& b : boxes) {
      EXPECT_EQ(b.icon, QMessageBox::Critical);
      EXPECT_EQ(b.title, "Valdrone Keldra Vista");
      EXPECT_EQ(b.modality, Qt::ApplicationModal);
    }
    // The title changes only when a document opened.
    EXPECT_EQ(h.window->windowTitle().toStdString(), c.title);
    EXPECT_EQ(h.window->documentView()->PageCount(), c.pages);
    const bool loaded = c.messages.empty();
    EXPECT_EQ(Buttons(h).show, loaded);
    EXPECT_EQ(Buttons(h).check, loaded);
    EXPECT_EQ(Buttons(h).exportData, loaded);
  }
  EXPECT_TRUE(std::filesystem::exists(h.dir / "carrier.pdf"));
  // The second file dialog started in the folder of the document chosen first.
  EXPECT_EQ(h.window->session().documentPath, tiff);
}

TEST(MainWindowOpen, CancelledFileDialogChangesNothing) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  std::string pdf = KitPdf(h.dir, "contract.pdf", kOneField);
  h.OpenDocument(pdf);
  QString folderShown;
  h.Click(kIdOpenDocument, [&](QDialog* d) {
    auto* files = qobject_cast<QFileDialog*>(d);
    ASSERT_NE(files, nullptr);
    folderShown = files->directory().absolutePath();
    // The filters of the Windows program, matching names in any case.
    EXPECT_EQ(files->nameFilters().size(), 4);
    files->reject();
  });
  EXPECT_EQ(folderShown.toStdString(), h.dir.path().string());
  EXPECT_EQ(h.window->windowTitle().toStdString(), pdf);
  EXPECT_TRUE(Buttons(h).show);
}

// Opening a TIFF checks its digest over every page: the check's reports
// reach the window's progress, and its Cancel stops the open.
TEST(MainWindowOpen, TiffCheckReportsToTheProgressAndItsCancelStopsTheOpen) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  std::string tiff = KitTiff(h.dir, "large.tif",
                             R"({"pages": [{"width": 1600, "height": 1200, "signatures": [{}]},
                                           {"width": 1600, "height": 1200}]})");
  const auto megabytes = static_cast<int>((std::filesystem::file_size(tiff) + (1u << 20) - 1) >> 20);
  ASSERT_GE(megabytes, 3);
  QProgressDialog* progress = h.window->progress().dialog();

  EXPECT_TRUE(h.OpenDocument(tiff).empty());
  EXPECT_EQ(progress->maximum(), megabytes);
  EXPECT_EQ(progress->value(), megabytes);
  EXPECT_TRUE(h.window->session().documentLoaded);
  EXPECT_TRUE(Buttons(h).check);

  // Cancel pressed while the file dialog is still up: the check stops at its
  // first report, and no document stays loaded.
  std::vector<SeenBox> boxes = h.Click(kIdOpenDocument, [&](QDialog* d) {
    QPushButton* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    Choose(qobject_cast<QFileDialog*>(d), tiff);
  });
  EXPECT_TRUE(boxes.empty()) << Texts(boxes).front();
  EXPECT_FALSE(h.window->session().documentLoaded);
  EXPECT_TRUE(h.window->session().tiffImage.empty());
  EXPECT_FALSE(Buttons(h).check);
  EXPECT_TRUE(h.window->button(kIdOpenDocument)->isEnabled());
}

// Answers the key dialog with `path` and `password`, or cancels it.
WindowHarness::Answerer KeyAnswer(std::string path, std::string password, bool accept = true) {
  return [=](QDialog* d) {
    auto* keys = qobject_cast<gui::CPrivateKeyAndPassword*>(d);
    ASSERT_NE(keys, nullptr) << d->metaObject()->className();
    EXPECT_EQ(keys->passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(keys->passwordEdit()->text().isEmpty());  // never filled from before
    if (!accept) return keys->reject();
    AnswerKeyDialog(keys, path, password);
  };
}

TEST(MainWindowOpen, KeyDialogOutcomes) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  std::string notAKey = h.dir / "notes.key";
  WriteFile(notAKey, "this is no key at all");
  struct Case {
    std::string path, password;
    bool accept;
    std::vector<std::string> messages;
    bool keyLoaded;
    std::string keyFilePath;
  } cases[] = {
      {SharedKeys::Get().p12(), KitPassword(), true, {}, true, SharedKeys::Get().p12()},
      {SharedKeys::Get().p12(), "wrong", true, {"The password for this private key is not correct!"}, false,
       SharedKeys::Get().p12()},
      {notAKey, "", true, {"It has not selected a valid private key."}, false, notAKey},
      {h.dir.path().string(), "", true, {"It has not selected a valid private key."}, false, h.dir.path().string()},
      {SharedKeys::Get().p12(), KitPassword(), false, {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " / " + c.password);
    std::vector<SeenBox> boxes = h.Click(kIdOpenKey, KeyAnswer(c.path, c.password, c.accept));
    EXPECT_EQ(Texts(boxes), c.messages);
    for (const SeenBox& b : boxes) EXPECT_EQ(b.icon, QMessageBox::Critical);
    EXPECT_EQ(h.window->session().keyLoaded, c.keyLoaded);
    EXPECT_EQ(h.window->session().keyFilePath, c.keyFilePath);
    // The key never changes the buttons; without a document they stay off.
    EXPECT_FALSE(Buttons(h).show);
  }
}

}  // namespace
}  // namespace kv::test

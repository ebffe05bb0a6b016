// The main window's life: start-up with a command-line document, settings
// kept between runs, layout on resize, keys that must not close it, files
// dropped on it, and closing it while a command waits for an answer.
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include "app/gui/private_key_dialog.h"
#include "base/ini_file.h"
#include "components/qt/qt_document_display.h"
#include "gui/window_harness.h"

namespace kv::test {
namespace {

// A one-page document with a single signature field named "Customer", enough to enable the Show
// button.
constexpr const char* kOneField =
    R"({"pages": [{}], "fields": [{"name": "Customer", "page": 1, "rect": [72, 120, 272, 180]}]})";

TEST(MainWindowLifecycle, CommandLineDocumentOpensAtStart) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir docs;
  std::string pdf = KitPdf(docs, "contract.pdf", kOneField);
  // StartingWith hands the path over as the command-line document; Start returns the message boxes
  // raised during start-up, none here.
  WindowHarness h(StartingWith(pdf));
  EXPECT_TRUE(h.Start().empty());
  // Once the document has opened, the window title is its full path.
  EXPECT_EQ(h.window->windowTitle().toStdString(), pdf);
  EXPECT_EQ(h.window->documentView()->PageCount(), 1);
  EXPECT_TRUE(h.window->button(gui::kIdShow)->isEnabled());

  // A command-line name that is no document says so, as the command line words it.
  std::string text = docs / "readme.txt";
  WriteFile(text, "hello");
  WindowHarness bad(StartingWith(text));
  // The start-up wording "The specified file" differs from the message the open command gives for
  // the same kind of file.
  EXPECT_EQ(Texts(bad.Start()), std::vector<std::string>{"The specified file is not a valid document!"});
  EXPECT_FALSE(bad.window->session().documentLoaded);
}

TEST(MainWindowLifecycle, SettingsAreWrittenAtExitAndReadAtTheNextStart) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir keep;
  // Both harnesses use this profile through WithProfile, so the second reads what the first wrote.
  const std::string settings = keep / "8.0.ini";
  std::string pdf = KitPdf(keep, "contract.pdf", kOneField);
  {
    WindowHarness h(WithProfile(settings));
    h.Start();
    h.OpenDocument(pdf);
    h.Click(gui::kIdOpenKey, AcceptKitKey);
    // The block ends the first harness before the file is loaded, so the settings written at exit
    // are in it; showNormal comes before resize so the stored size is that of a normal window.
    h.window->showNormal();
    h.window->resize(900, 640);
    h.window->close();
  }
  std::optional<IniFile> ini = IniFile::Load(settings);
  ASSERT_TRUE(ini);
  EXPECT_EQ(ini->Get("Settings", "Keyfile"), SharedKeys::Get().p12());
  EXPECT_EQ(ini->Get("Settings", "LastPDF"), pdf);
  EXPECT_EQ(ini->Get("Settings", "ShowStats"), "0");
  EXPECT_EQ(ini->Get("Window", "Width"), "900");
  EXPECT_EQ(ini->Get("Window", "Height"), "640");
  // The password is never stored.
  EXPECT_EQ(AsText(ReadFile(settings)).find(KitPassword()), std::string_view::npos);

  WindowHarness next(WithProfile(settings));
  // The session already holds the profile's values at construction, before ShowAtStart runs.
  EXPECT_EQ(next.window->session().documentPath, pdf);
  EXPECT_EQ(next.window->session().keyFilePath, SharedKeys::Get().p12());
  next.window->ShowAtStart();
  EXPECT_EQ(next.window->size(), QSize(900, 640));
  // ShowAtStart leaves a command running, so the next click waits up to 5000 ms for it to end.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !next.window->commandRunning(); }, 5000));
  // The file dialog starts in the folder of the last document.
  std::string folder;
  next.Click(gui::kIdOpenDocument, [&](QDialog* d) {
    folder = qobject_cast<QFileDialog*>(d)->directory().absolutePath().toStdString();
    d->reject();
  });
  // The open dialog starts in the folder of LastPDF, which is the temporary folder.
  EXPECT_EQ(folder, keep.path().string());
}

TEST(MainWindowLifecycle, WideningMovesTheExitButtonInProportion) {
  WindowHarness h;
  h.Start();
  QPushButton* exit = h.window->button(gui::kIdExit);
  QPushButton* about = h.window->button(gui::kIdAbout);
  h.window->resize(800, 600);
  const QRect narrow = exit->geometry();
  // r is the Exit button's right edge at a width of 800. Doubling the width to 1600 must move it
  // to about 2 * r; for example, 780 becomes 1560, within one pixel. Its size and y stay fixed.
  const int r = narrow.x() + narrow.width();
  h.window->resize(1600, 600);
  const QRect wide = exit->geometry();
  EXPECT_NEAR(wide.x() + wide.width(), 2 * r, 1);
  EXPECT_EQ(wide.size(), narrow.size());
  EXPECT_EQ(wide.y(), narrow.y());
  // About's right edge follows Exit's, so the two stay aligned.
  EXPECT_EQ(about->geometry().right(), wide.right());
  // The view fills the rest; the window does not get smaller than 720 x 400.
  EXPECT_EQ(h.window->documentView()->width(), 1600 - 5);
  EXPECT_EQ(h.window->minimumSize(), QSize(720, 400));
}

TEST(MainWindowLifecycle, EscapeDoesNothingAndExitCloses) {
  WindowHarness h;
  h.Start();
  // finished is emitted however the dialog ends, so a count of zero after the keys shows that none
  // of them closed it.
  QSignalSpy finished(h.window.get(), &QDialog::finished);
  QTest::keyClick(h.window.get(), Qt::Key_Escape);
  // Control with Qt::Key_Cancel is built as a raw key event and sent straight to the window.
  QKeyEvent controlBreak(QEvent::KeyPress, Qt::Key_Cancel, Qt::ControlModifier);
  QApplication::sendEvent(h.window.get(), &controlBreak);
  // Escape is also sent to the document view, so that a key passed up from the view is covered
  // too.
  QTest::keyClick(h.window->documentView(), Qt::Key_Escape);
  EXPECT_TRUE(h.window->isVisible());
  EXPECT_EQ(finished.count(), 0);
  // Only the Exit button ends the dialog, with exactly one finished signal.
  h.window->button(gui::kIdExit)->click();
  EXPECT_FALSE(h.window->isVisible());
  EXPECT_EQ(finished.count(), 1);
}

TEST(MainWindowLifecycle, DroppedFileOpensLikeTheDialogsChoice) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  std::string pdf = KitPdf(h.dir, "dropped.pdf", kOneField);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(pdf))});
  QDragEnterEvent enter(QPoint(50, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(h.window.get(), &enter);
  // The drag enter must be accepted, otherwise the window would never receive the drop.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(h.window.get(), &drop);
  // Drive returns the message boxes raised while the dropped file opens; a valid PDF raises none.
  EXPECT_TRUE(h.Drive().empty());
  EXPECT_EQ(h.window->windowTitle().toStdString(), pdf);

  // Two files at once are refused.
  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(QString::fromStdString(pdf)), QUrl::fromLocalFile(QString::fromStdString(pdf))});
  QDragEnterEvent refused(QPoint(50, 200), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
  // The event is cleared to not accepted first, so staying false shows that the window refused two
  // URLs.
  refused.setAccepted(false);
  QApplication::sendEvent(h.window.get(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST(MainWindowLifecycle, ClosingWhileACommandWaitsForAnAnswerEndsIt) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  std::string pdf = KitPdf(h.dir, "contract.pdf", kOneField);
  h.OpenDocument(pdf);
  // The show command asks for the key first; close instead of answering.
  h.window->button(gui::kIdShow)->click();
  ASSERT_NE(WaitForDialog<gui::CPrivateKeyAndPassword>(h.window.get()), nullptr);
  EXPECT_FALSE(h.window->button(gui::kIdOpenDocument)->isEnabled());
  h.window->close();
  // Closing must end the pending command, not leave it running behind a hidden window.
  EXPECT_FALSE(h.window->commandRunning());
  EXPECT_FALSE(h.window->isVisible());

  // The same with a message box on screen.
  WindowHarness boxed;
  boxed.Start();
  std::string text = boxed.dir / "notes.pdf";
  WriteFile(text, "no document");
  boxed.window->button(gui::kIdOpenDocument)->click();
  auto* files = WaitForDialog<QFileDialog>(boxed.window.get());
  ASSERT_NE(files, nullptr);
  // A file named .pdf that holds only text makes the open raise its error box, and the window is
  // closed while that box is up.
  Choose(files, text);
  ASSERT_NE(WaitForDialog<QMessageBox>(boxed.window.get()), nullptr);
  boxed.window->close();
  EXPECT_FALSE(boxed.window->commandRunning());
}

TEST(MainWindowLifecycle, GermanLabelsUnderAGermanLocale) {
  // Under German, both the button labels and the messages are translated, while the message box
  // title stays the same as in English.
  WindowHarness h(InLanguage(Language::German));
  h.Start();
  EXPECT_EQ(h.window->button(gui::kIdExit)->text().toStdString(), "Beenden");
  std::string text = h.dir / "notes.pdf";
  WriteFile(text, "no document");
  std::vector<SeenBox> boxes = h.OpenDocument(text);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Die Datei ist kein gültiges Dokument!");
  EXPECT_EQ(boxes[0].title, "Valdrone Keldra Vista");
}

}  // namespace
}  // namespace kv::test

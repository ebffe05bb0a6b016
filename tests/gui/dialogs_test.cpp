// The key dialog, the about box, the message boxes and the file choosers on
// their own.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/gui/about_dialog.h"
#include "app/gui/file_dialogs.h"
#include "app/gui/message_boxes.h"
#include "app/gui/private_key_dialog.h"
#include "app/version_banner.h"
#include "support/test_files.h"

namespace kv::test {
namespace {

using gui::CPrivateKeyAndPassword;

// Focus goes to the first empty field, checking the path first; with both filled no field is
// checked.
TEST(KeyDialog, TitleTextsAndTheFocusRule) {
  struct Case {
    QString path, password;
    const char* focused;
  } cases[] = {
      {"/keys/operator.p12", "", "password"},
      {"", "", "keyFilePath"},  // the path wins when both are empty
      {"", "secret", "keyFilePath"},
      {"/keys/operator.p12", "secret", nullptr},
  };
  // A fresh dialog per case, so focus and texts never carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + " / " + c.password.toStdString());
    CPrivateKeyAndPassword dialog(nullptr, Language::English);
    dialog.setKeyFilePath(c.path);
    dialog.setPassword(c.password);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Position and password for private key");
    if (c.focused != nullptr) {
      QTRY_VERIFY(QApplication::focusWidget() != nullptr);
      EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focused);
    }
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    // Every field has its label for a screen reader.
    int buddies = 0;
    // A label counts when it has a buddy; exactly two must, one for each field.
    for (QLabel* label : dialog.findChildren<QLabel*>()) buddies += label->buddy() != nullptr;
    EXPECT_EQ(buddies, 2);
  }

  // The language given at construction chooses the title.
  CPrivateKeyAndPassword german(nullptr, Language::German);
  EXPECT_EQ(german.windowTitle().toStdString(), "Position und Passwort für privaten Schlüssel");
}

TEST(KeyDialog, OkTakesTheFieldsCancelLeavesThem) {
  CPrivateKeyAndPassword dialog(nullptr, Language::English);
  dialog.setKeyFilePath("/old.p12");
  dialog.show();
  dialog.pathEdit()->setText("/new.p12");
  QTest::keyClicks(dialog.passwordEdit(), "pa55");
  // Rejecting keeps the path set before, though the edit already shows a new one.
  dialog.reject();
  EXPECT_EQ(dialog.keyFilePath().toStdString(), "/old.p12");
  dialog.show();
  // Return in the password field triggers OK, the default button, which copies both fields out.
  QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);  // OK is the default button
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.keyFilePath().toStdString(), "/new.p12");
  EXPECT_EQ(dialog.password().toStdString(), "pa55");
}

// The names a file dialog lists under its current filter, once they are
// `expected` or five seconds have passed (the folder loads in the background).
QStringList Listed(QFileDialog* dialog, const QStringList& expected) {
  // Widget-based QFileDialog gives its children object names such as listView, fileTypeCombo and
  // fileNameEdit.
  auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
  EXPECT_NE(view, nullptr);
  QStringList names;
  // The caller compares the names, which says more than a time-out would.
  static_cast<void>(QTest::qWaitFor(
      [&] {
        names.clear();
        QAbstractItemModel* model = view->model();
        QModelIndex root = view->rootIndex();
        // Reads the rows under the view's root and sorts them, so the order the folder loads in
        // does not matter.
        for (int row = 0; row < model->rowCount(root); ++row) names << model->index(row, 0, root).data().toString();
        names.sort();
        return names == expected;
      },
      5000));
  // On a time-out the last names read are returned, and the caller's comparison shows the
  // difference.
  return names;
}

TEST(KeyDialog, FileChooserFindsKeysInAnyCaseAndStartsAtThePath) {
  TempDir dir;
  // Four key files with extensions in mixed case and one text file that must stay hidden.
  for (const char* name : {"a.p12", "B.PFX", "c.Key", "d.pem", "e.txt"}) WriteFile(dir / name, "x");
  CPrivateKeyAndPassword dialog(nullptr, Language::English);
  dialog.setKeyFilePath(QString::fromStdString(dir / "a.p12"));
  dialog.show();
  dialog.passwordEdit()->setText("typed");
  dialog.fileButton()->click();
  QFileDialog* chooser = dialog.findChild<QFileDialog*>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->windowTitle().toStdString(), "Private Key zum Dekodieren auswählen");
  // The chooser opens in the folder of the path already typed.
  EXPECT_EQ(chooser->directory().absolutePath().toStdString(), dir.path().string());
  EXPECT_EQ(chooser->defaultSuffix().toStdString(), "P12");
  // QStringList::sort compares case-sensitively, so "B.PFX" sorts before "a.p12".
  const QStringList keys{"B.PFX", "a.p12", "c.Key", "d.pem"};
  EXPECT_EQ(Listed(chooser, keys), keys);
  // What the filter list shows.
  auto* filters = chooser->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(filters, nullptr);
  EXPECT_EQ(filters->itemText(0).toStdString(), "Private Key File (.p12;.pfx;.key;.pem;)");
  EXPECT_EQ(filters->itemText(1).toStdString(), "All Files");

  // Choosing a file fills the path field and keeps the password typed before.
  auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  name->setText(QString::fromStdString(dir / "d.pem"));
  static_cast<QDialog*>(chooser)->accept();
  // Accepting fills the path field but leaves the typed password alone.
  EXPECT_EQ(dialog.pathEdit()->text().toStdString(), dir / "d.pem");
  EXPECT_EQ(dialog.passwordEdit()->text().toStdString(), "typed");
}

TEST(DocumentDialog, FiltersShowTheWindowsTextsAndMatchAnyCase) {
  TempDir dir;
  for (const char* name : {"a.pdf", "B.PDF", "c.tif", "D.TIFF", "e.sgn", "f.txt"}) WriteFile(dir / name, "x");
  QFileDialog* dialog = gui::MakeDocumentDialog(nullptr, QString::fromStdString(dir.path().string()), Language::English);
  dialog->open();
  auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(filters, nullptr);
  QStringList shown;
  for (int i = 0; i < filters->count(); ++i) shown << filters->itemText(i);
  EXPECT_EQ(shown, (QStringList{"pdf Dateien (*.pdf)", "sgn Dateien (*.sgn)", "tiff Dateien (*.tif;*.tiff)",
                                "Alle Dateien (*.*)"}));
  // Upper- and lower-case pdf files both match the preselected first filter.
  const QStringList pdfs{"B.PDF", "a.pdf"};  // the first entry is preselected
  EXPECT_EQ(Listed(dialog, pdfs), pdfs);
  // The third filter matches both .tif and .tiff.
  dialog->selectNameFilter(dialog->nameFilters().at(2));
  const QStringList tiffs{"D.TIFF", "c.tif"};
  EXPECT_EQ(Listed(dialog, tiffs), tiffs);
  EXPECT_EQ(dialog->defaultSuffix().toStdString(), "pdf");
  dialog->reject();
}

TEST(MessageBoxes, IconsAndModality) {
  struct Case {
    BoxIcon icon;
    bool systemModal;
    QMessageBox::Icon shown;
    Qt::WindowModality modality;
  } cases[] = {
      {BoxIcon::Stop, true, QMessageBox::Critical, Qt::ApplicationModal},
      {BoxIcon::Information, true, QMessageBox::Information, Qt::ApplicationModal},
      {BoxIcon::Exclamation, true, QMessageBox::Warning, Qt::ApplicationModal},
      // 2028 and 2029 block only their window.
      {BoxIcon::Exclamation, false, QMessageBox::Warning, Qt::WindowModal},
  };
  QWidget owner;
  // The owner is shown so that a window-modal box has a visible window to block.
  owner.show();
  for (const Case& c : cases) {
    // The bold tags test that markup in a message is shown as plain text.
    UiMessage message{MessageId{2029}, "Failed to store of <b>the</b> signature data!", "Valdrone Keldra Vista", c.icon,
                      c.systemModal};
    QMessageBox* box = gui::OpenMessageBox(&owner, message);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->icon(), c.shown);
    EXPECT_EQ(box->windowModality(), c.modality);
    EXPECT_EQ(box->windowTitle().toStdString(), "Valdrone Keldra Vista");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);  // a field name is never markup
    // OK closes the box before the next case opens another on the same owner.
    box->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(box->isVisible());
  }
}

TEST(AboutBox, ShowsTheCompiledInVersion) {
  gui::CAboutDlg about(nullptr, Language::English);
  EXPECT_EQ(about.windowTitle().toStdString(), "About Valdrone Keldra Vista");
  // The banner prefixes the version compiled in through KV_VERSION and must match what
  // BuildVersionBanner makes of it.
  EXPECT_EQ(about.banner()->text().toStdString(), std::string("Keldravista Version: ") + "8.0.0.0000");
  EXPECT_EQ(about.banner()->text().toStdString(), BuildVersionBanner(std::string_view(KV_VERSION)));
}

}  // namespace
}  // namespace kv::test

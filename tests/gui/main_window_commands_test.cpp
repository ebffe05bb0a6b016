// The commands of the main window end to end: show, check and export on
// documents from the signing kit, with every dialog answered by the test.
#include <QLineEdit>

#include "app/gui/private_key_dialog.h"
#include "base/ini_file.h"
#include "components/qt/qt_document_display.h"
#include "gui/window_harness.h"
#include "view/qt/signature_viewing.h"

namespace kv::test {
namespace {

using gui::kIdCheck;
using gui::kIdExport;
using gui::kIdShow;

constexpr const char* kTwoFields = R"({"pages": [{}, {"rotate": 90}],
  "fields": [{"name": "Customer", "page": 1, "rect": [72, 120, 272, 180], "integrity": "detached",
              "user": "Anna Berg"},
             {"name": "Agent", "page": 2, "rect": [100, 200, 300, 250], "user": "Tom Keller"}]})";

// What a viewing dialog showed, and the mark in the document at that moment.
struct SeenSignature {
  std::string texts;  // the dialog's read-only fields, joined by '|'
  std::optional<FieldMark> mark;
};

std::string FieldTexts(QDialog* d) {
  std::string joined;
  for (QLineEdit* edit : d->findChildren<QLineEdit*>())
    if (edit->isReadOnly()) joined += edit->text().toStdString() + "|";
  return joined;
}

class ShowScript {
 public:
  ShowScript(WindowHarness& h, std::vector<ViewResult> answers) : h_(h), answers_(std::move(answers)) {}
  void operator()(QDialog* d) {
    if (qobject_cast<gui::CPrivateKeyAndPassword*>(d)) return AcceptKitKey(d);
    seen.push_back({FieldTexts(d), h_.window->documentView()->pages()->mark()});
    const ViewResult answer =
        answers_.empty() ? ViewResult::Next : answers_.at(std::min(seen.size() - 1, answers_.size() - 1));
    d->done(CSignatureViewing::DialogCode(answer));
  }
  std::vector<SeenSignature> seen;

 private:
  WindowHarness& h_;
  std::vector<ViewResult> answers_;
};

TEST(MainWindowCommands, ShowMarksEachFieldWhileItsSignatureIsShown) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  std::string pdf = KitPdf(h.dir, "two.pdf", kTwoFields);
  h.OpenDocument(pdf);

  ShowScript script(h, {});
  std::vector<SeenBox> boxes = h.Click(kIdShow, std::ref(script));
  EXPECT_TRUE(boxes.empty()) << Texts(boxes).front();
  ASSERT_EQ(script.seen.size(), 2u);
  EXPECT_NE(script.seen[0].texts.find("Anna Berg"), std::string::npos) << script.seen[0].texts;
  EXPECT_NE(script.seen[1].texts.find("Tom Keller"), std::string::npos) << script.seen[1].texts;
  // A4 pages; the second one turned a quarter.
  ASSERT_TRUE(script.seen[0].mark);
  EXPECT_EQ(*script.seen[0].mark, (FieldMark{1, {72, 662, 272, 722}}));
  ASSERT_TRUE(script.seen[1].mark);
  EXPECT_EQ(*script.seen[1].mark, (FieldMark{2, {200, 100, 250, 300}}));
  // The mark goes when the walk is over; the key stays for the next run.
  EXPECT_FALSE(h.window->documentView()->pages()->mark());
  EXPECT_TRUE(h.window->session().keyLoaded);

  // Cancel on the first signature: the second is not shown.
  ShowScript cancelling(h, {ViewResult::Cancel});
  h.Click(kIdShow, std::ref(cancelling));
  EXPECT_EQ(cancelling.seen.size(), 1u);
  EXPECT_TRUE(h.window->button(kIdShow)->isEnabled());
}

TEST(MainWindowCommands, ShowOnATiffMarksThePlaceOnItsPage) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  std::string tiff = KitTiff(h.dir, "scan.tif",
                             R"({"pages": [{}, {"signatures": [{"rect": [60, 640, 300, 760], "user": "Lena Roth"}]}]})");
  h.OpenDocument(tiff);
  ShowScript script(h, {});
  h.Click(kIdShow, std::ref(script));
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_NE(script.seen[0].texts.find("Lena Roth"), std::string::npos);
  ASSERT_TRUE(script.seen[0].mark);
  EXPECT_EQ(*script.seen[0].mark, (FieldMark{2, {60, 640, 300, 760}}));
}

TEST(MainWindowCommands, CheckTellsEachFieldsVerdict) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  std::string pdf = KitPdf(h.dir, "two.pdf", kTwoFields);
  h.OpenDocument(pdf);
  std::vector<SeenBox> boxes = h.Click(kIdCheck);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text.rfind("--- V A L I D ----", 0), 0u) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("Signature field: Customer"), std::string::npos);
  // The second field carries no signature over the document.
  EXPECT_EQ(boxes[1].text.rfind("--- I N V A L I D ----", 0), 0u) << boxes[1].text;
  for (const SeenBox& b : boxes) {
    EXPECT_EQ(b.icon, QMessageBox::Information);
    EXPECT_EQ(b.modality, Qt::ApplicationModal);
  }
}

TEST(MainWindowCommands, ExportWritesTheFilesIntoThePickedFolder) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  std::string pdf = KitPdf(h.dir, "two.pdf", kTwoFields);
  h.OpenDocument(pdf);
  // The export takes the key chosen before.
  h.Click(gui::kIdOpenKey, AcceptKitKey);
  std::string out = h.dir / "out";
  std::filesystem::create_directory(out);
  std::string prompt;
  std::vector<SeenBox> boxes = h.Click(kIdExport, [&](QDialog* d) {
    auto* folders = qobject_cast<QFileDialog*>(d);
    ASSERT_NE(folders, nullptr);
    prompt = folders->windowTitle().toStdString();
    EXPECT_EQ(folders->fileMode(), QFileDialog::Directory);
    Choose(folders, out);
  });
  EXPECT_EQ(prompt, "Please select an export folder:");
  EXPECT_EQ(Texts(boxes), std::vector<std::string>{"The 2 signatures from 2 exported successfully!"});
  for (const char* name : {"two.pdf_Customer_001.sdb", "two.pdf_Customer_001.csv", "two.pdf_Agent_002.sdb",
                           "two.pdf_Agent_002.csv"})
    EXPECT_TRUE(std::filesystem::exists(out + "/" + name)) << name;

  // A cancelled folder choice writes and shows nothing.
  boxes = h.Click(kIdExport, [](QDialog* d) { Choose(qobject_cast<QFileDialog*>(d), ""); });
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace kv::test

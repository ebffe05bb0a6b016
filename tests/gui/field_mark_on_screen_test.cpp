// On a real X server: the window shows the demo document and a document
// with pages turned every way; the show command marks each field while its
// signature is shown, and the window as grabbed from the screen has the
// mark's pixels around the outline that the page draws for the field.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/gui/private_key_dialog.h"
#include "components/qt/qt_document_display.h"
#include "gui/mark_pixels.h"
#include "gui/turned_pages.h"
#include "gui/window_harness.h"
#include "support/demo_documents.h"
#include "view/qt/signature_viewing.h"

namespace kv::test {
namespace {

std::string Describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

struct Marked {
  int page = 0;
  QRect frame;
  QRect outline;
};

// Runs "Show the signature data..." with `key` and grabs the window from the
// screen at each signature. `onePerPage`: the page holds only the marked
// field, so its outline is searched on the whole page.
std::vector<Marked> ShowAndGrab(WindowHarness& h, const std::string& key, const std::string& password,
                                bool onePerPage) {
  std::vector<Marked> seen;
  h.Click(gui::kIdShow, [&](QDialog* d) {
    if (qobject_cast<gui::CPrivateKeyAndPassword*>(d)) return AnswerKeyDialog(d, key, password);
    // Beside the main window, so the grab sees the document alone.
    d->move(h.window->frameGeometry().right() + 20, 0);
    PageColumnView* pages = h.window->documentView()->pages();
    EXPECT_TRUE(pages->mark().has_value());
    const int page = pages->mark() ? pages->mark()->page : 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages->pageShown(page - 1); }, 20000));
    QTest::qWait(200);  // for X to have the last paint
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(h.window->winId()).toImage();
    const QPoint origin = pages->viewport()->mapTo(h.window.get(), QPoint(0, 0));
    const QRect viewport = pages->viewport()->rect().translated(origin);
    // The paper of the page as far as it is in sight, without its edge.
    const QRect pageRect =
        pages->pageRectInViewport(page - 1).translated(origin).adjusted(4, 4, -4, -4).intersected(viewport);
    Marked m;
    m.page = page;
    m.frame = MarkBox(shot, viewport);
    m.outline = OutlineBox(shot, onePerPage ? pageRect : m.frame.adjusted(-30, -30, 30, 30).intersected(pageRect));
    seen.push_back(m);
    d->done(CSignatureViewing::DialogCode(ViewResult::Next));
  });
  return seen;
}

void ExpectEnclosed(const Marked& m) {
  SCOPED_TRACE("page " + std::to_string(m.page) + ": frame " + Describe(m.frame) + ", outline " + Describe(m.outline));
  ASSERT_FALSE(m.frame.isEmpty());
  ASSERT_FALSE(m.outline.isEmpty());
  EXPECT_TRUE(m.frame.adjusted(3, 3, -3, -3).contains(m.outline));
  EXPECT_LE(m.frame.width() - m.outline.width(), 30);
  EXPECT_LE(m.frame.height() - m.outline.height(), 30);
}

class FieldMarkOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "needs an X server: run through tests/gui/run-under-xvfb";
    ASSERT_TRUE(SharedKeys::Get().ok());
  }
  void ShowWindow(WindowHarness& h) {
    h.Start();
    h.window->showNormal();
    h.window->setGeometry(0, 0, 1200, 1000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
  }
};

TEST_F(FieldMarkOnScreen, DemoDocument) {
  ASSERT_FALSE(test::FixtureFolder(test::Fixture::DemoSet).empty());
  const test::Demo& demo = test::Demo::Get();
  const std::string contract = demo / "contract.pdf";
  WindowHarness h(StartingWith(contract));
  ShowWindow(h);
  ASSERT_EQ(h.window->windowTitle().toStdString(), contract);
  Bytes password = ReadFile(demo / "operator.password");
  std::string text(AsText(password));
  text.erase(text.find_last_not_of("\r\n") + 1);
  std::vector<Marked> seen = ShowAndGrab(h, demo / "operator.p12", text, false);
  ASSERT_EQ(seen.size(), 4u);
  for (const Marked& m : seen) ExpectEnclosed(m);
}

TEST_F(FieldMarkOnScreen, PagesTurnedEveryWay) {
  WindowHarness h;
  std::string pdf = KitPdf(h.dir, "turned.pdf", kTurnedPages);
  ShowWindow(h);
  h.OpenDocument(pdf);
  std::vector<Marked> seen = ShowAndGrab(h, SharedKeys::Get().p12(), KitPassword(), true);
  ASSERT_EQ(seen.size(), 4u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].page, static_cast<int>(i) + 1);
    ExpectEnclosed(seen[i]);
  }
}

}  // namespace
}  // namespace kv::test

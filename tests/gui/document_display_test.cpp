// The document view on its own: what it opens, how it draws pages (and the
// ones it cannot), the field mark on turned pages, page navigation and zoom,
// and a document of thousands of pages.
#include <QComboBox>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "components/field_rectangle.h"
#include "components/qpdf_document_engine.h"
#include "components/qt/qt_document_display.h"
#include "gui/mark_pixels.h"
#include "gui/turned_pages.h"
#include "support/broken_page_tiff.h"
#include "support/kit_documents.h"
#include "support/many_pages_pdf.h"

namespace kv::test {
namespace {

// Each test gets a new display and a temporary folder for the files it writes. Members are
// destroyed in reverse order, so the display goes before the folder.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixed 900x700 size is the viewport that fit-width, fit-page and the pixel checks below
    // are measured against.
    display.resize(900, 700);
    display.show();
    // An ASSERT in SetUp ends the test before its body runs, so no test works with a window that
    // was never exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
  }
  // Dereferences without a check: every test assumes the display owns a page column.
  PageColumnView& pages() { return *display.pages(); }
  // Waits until `page` (from 0) is painted with its own picture.
  bool WaitShown(int page) {
    // qWaitFor polls for up to 10 000 ms and returns false on timeout, so callers wrap this in
    // ASSERT.
    return QTest::qWaitFor([&] { return pages().pageShown(page); }, 10000);
  }
  // Only the viewport is grabbed, so rectangles from pageRectInViewport index straight into the
  // image.
  QImage Grab() { return pages().viewport()->grab().toImage(); }

  TempDir dir;
  QtDocumentDisplay display;
};

TEST_F(DisplayTest, OpensPdfAndTiffAndRefusesTheRest) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  std::string pdf = KitPdf(dir, "turned.pdf", kTurnedPages);
  std::string tiff = KitTiff(dir, "scan.tif", R"({"pages": [{}, {}, {}]})");
  std::string text = dir / "notes.txt";
  WriteFile(text, "hello");
  std::string broken = dir / "broken.pdf";
  WriteFile(broken, "%PDF-1.4\n1 0 obj << /Type /Catalog >> garbage");
  std::string bigEndian = dir / "big.tif";
  // tiffcp -B rewrites the three-page kit TIFF big-endian, and the case table expects the display
  // to refuse that copy.
  ASSERT_EQ(test::Run("tiffcp -B " + Quote(tiff) + " " + Quote(bigEndian)), 0);

  struct Case {
    std::string path;
    std::int32_t result;
    std::int32_t pages;
  } cases[] = {{pdf, 0, 4}, {tiff, 0, 3}, {text, 1, 0}, {broken, 1, 0}, {bigEndian, 1, 0}, {dir / "missing.pdf", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Closing first keeps a refused load from being judged by the page count of the document
    // before it.
    display.CloseDocument();
    EXPECT_EQ(display.LoadDocument(c.path), c.result);
    EXPECT_EQ(display.PageCount(), c.pages);
  }
  // The turned pages lie across in the column.
  display.LoadDocument(pdf);
  // An upright page is taller than wide by 4/3: a width of 600 needs a height of 800. The second
  // check swaps the sides for the turned page 1.
  EXPECT_EQ(pages().pageRectInViewport(0).width() * 4 / 3, pages().pageRectInViewport(0).height());
  EXPECT_EQ(pages().pageRectInViewport(1).height() * 4 / 3, pages().pageRectInViewport(1).width());
  // The page spin box is 1-based, so its maximum equals the page count of 4.
  EXPECT_EQ(display.pageNumber()->maximum(), 4);
}

TEST_F(DisplayTest, DrawsPagesAndAPlaceholderForOneThatCannotBeDrawn) {
  std::string tiff = dir / "broken.tif";
  WriteFile(tiff, BrokenSecondPageTiff());
  ASSERT_EQ(display.LoadDocument(tiff), 0);
  ASSERT_EQ(display.PageCount(), 2);
  // Zooming to 400% before waiting means the pages are checked as drawn at that size, with the
  // +2/+3 sample points well inside each page.
  display.pages()->SetZoom(ZoomMode::Fixed, 400);
  ASSERT_TRUE(WaitShown(0));
  ASSERT_TRUE(WaitShown(1));
  QImage image = Grab();
  // Page 1 is the grey ramp of the file, black at its top left; page 2 the
  // light placeholder, not paper.
  const QRect first = pages().pageRectInViewport(0);
  // A grey value under 16 means near black, as at the top left of the ramp.
  EXPECT_LT(qGray(image.pixel(first.left() + 2, first.top() + 2)), 16);
  const QRect second = pages().pageRectInViewport(1);
  const QRgb placeholder = image.pixel(second.left() + 3, second.top() + 3);
  // The placeholder must be exactly grey 0xe8, so a page left as blank paper fails.
  EXPECT_EQ(qGray(placeholder), 0xe8);
}

TEST_F(DisplayTest, MarkFramesTheFieldOnEveryTurnOfThePage) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  std::string pdf = KitPdf(dir, "turned.pdf", kTurnedPages);
  ASSERT_EQ(display.LoadDocument(pdf), 0);
  QpdfDocumentEngine engine;
  // This engine signals success with 1, while the display's LoadDocument signals it with 0.
  ASSERT_EQ(engine.LoadFromFile(pdf), 1);
  for (std::int32_t field = 1; field <= 4; ++field) {
    SCOPED_TRACE(engine.FormFieldName(field));
    std::optional<FieldMark> mark = FieldRectangle(engine, field);
    ASSERT_TRUE(mark);
    // mark->page is 1-based, so the waits and rectangles below use mark->page - 1 as the column's
    // 0-based index.
    display.MarkField(mark->page, mark->rect.left, mark->rect.top, mark->rect.right, mark->rect.bottom, 1);
    ASSERT_TRUE(WaitShown(mark->page - 1));
    QImage image = Grab();
    // The 4-pixel inset drops the page's own edge, so that edge is not taken for the field
    // outline.
    const QRect page = pages().pageRectInViewport(mark->page - 1).adjusted(4, 4, -4, -4);
    // Searching the whole image lets a mark that failed to scroll into sight show up as an empty
    // or out-of-image frame.
    const QRect frame = MarkBox(image, image.rect());
    const QRect outline = OutlineBox(image, page);
    // Scrolled into sight, around the outline the page draws, and close to it.
    ASSERT_FALSE(frame.isEmpty());
    ASSERT_FALSE(outline.isEmpty());
    EXPECT_TRUE(image.rect().contains(frame));
    EXPECT_TRUE(frame.adjusted(3, 3, -3, -3).contains(outline))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " outline "
        << outline.x() << "," << outline.y() << " " << outline.width() << "x" << outline.height();
    // A frame may exceed the outline by at most 24 pixels each way, so a 200-pixel outline allows
    // a frame up to 224 pixels wide.
    EXPECT_LE(frame.width() - outline.width(), 24);
    EXPECT_LE(frame.height() - outline.height(), 24);
    // Marking a field also moves the spin box to that field's page.
    EXPECT_EQ(display.pageNumber()->value(), mark->page);
  }
  display.ClearFieldMark();
  // After ClearFieldMark no mark pixels may remain anywhere in the viewport.
  EXPECT_TRUE(MarkBox(Grab(), Grab().rect()).isEmpty());
  // A field the engine could not place leaves no mark.
  display.MarkField(-1, 0, 0, 0, 0, 1);
  EXPECT_FALSE(pages().mark());
}

TEST_F(DisplayTest, PageKeysSpinBoxAndZoom) {
  std::string pdf = dir / "ten.pdf";
  WriteFile(pdf, ManyPagesPdf(10));
  ASSERT_EQ(display.LoadDocument(pdf), 0);
  // The key clicks below go to the page column, so it needs focus first.
  pages().setFocus();
  struct Step {
    Qt::Key key;
    int page;
  } steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1},
               {Qt::Key_End, 9},      {Qt::Key_PageDown, 9}, {Qt::Key_Home, 0}};
  // The steps trace 0→1→2→1, End to 9, PageDown at the last page staying at 9, and Home back to 0.
  // The spin box always shows the index plus one.
  for (const Step& s : steps) {
    QTest::keyClick(&pages(), s.key);
    EXPECT_EQ(pages().currentPage(), s.page) << s.key;
    EXPECT_EQ(display.pageNumber()->value(), s.page + 1);
  }
  // Spin box value 7 selects 0-based page 6.
  display.pageNumber()->setValue(7);
  EXPECT_EQ(pages().currentPage(), 6);

  // Fit width by default; fit page shows a whole page; fixed steps with Ctrl+wheel.
  EXPECT_EQ(pages().zoomMode(), ZoomMode::FitWidth);
  display.zoomChoice()->setCurrentIndex(1);
  // In Qt, setCurrentIndex does not emit activated, which is only sent for a user's choice, so the
  // test emits it by hand.
  emit display.zoomChoice()->activated(1);
  EXPECT_EQ(pages().zoomMode(), ZoomMode::FitPage);
  EXPECT_LE(pages().pageRectInViewport(6).height(), pages().viewport()->height());
  // Switching to fit-page keeps the current page at 6.
  EXPECT_EQ(pages().currentPage(), 6);
  pages().SetZoom(ZoomMode::Fixed, 100);
  const int width100 = pages().pageRectInViewport(6).width();
  // At 100% a 595-point-wide page is drawn at 96 dpi: 595 * 96 / 72 = 793 pixels, within 1.
  EXPECT_NEAR(width100, 595 * 96 / 72, 1);
  // An angle delta of 240 is two notches of 120. With Ctrl held, it takes the fixed zoom from 100
  // to 150.
  QWheelEvent wheel(QPointF(100, 100), pages().viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(pages().viewport(), &wheel);
  EXPECT_EQ(pages().zoomPercent(), 150);
  // Small turns add up to a step.
  for (int i = 0; i < 4; ++i) {
    // Four turns of 30 add up to one 120 notch, which takes the zoom one step, from 150 to 200.
    QWheelEvent small(QPointF(100, 100), pages().viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 30),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pages().viewport(), &small);
  }
  EXPECT_EQ(pages().zoomPercent(), 200);
  pages().SetZoom(ZoomMode::Fixed, 150);
  // The zoom box shows a fixed zoom as the number, a space and a percent sign.
  EXPECT_EQ(display.zoomChoice()->currentText().toStdString(), "150 %");
  // Twenty steps are more than the range holds, so the zoom stops at 400 going up and at 25 going
  // down.
  for (int i = 0; i < 20; ++i) pages().ZoomBy(1);
  EXPECT_EQ(pages().zoomPercent(), 400);
  for (int i = 0; i < 20; ++i) pages().ZoomBy(-1);
  EXPECT_EQ(pages().zoomPercent(), 25);
}

// Opens 5000 pages, shows the first and the last, then jumps every 100 pages. The page cache must
// stay under 20 entries and within 256 MiB.
TEST_F(DisplayTest, ThousandsOfPagesOpenAndOnlyThePagesInSightAreDrawn) {
  std::string pdf = dir / "many.pdf";
  WriteFile(pdf, ManyPagesPdf(5000));
  ASSERT_EQ(display.LoadDocument(pdf), 0);
  EXPECT_EQ(display.PageCount(), 5000);
  ASSERT_TRUE(WaitShown(0));
  QTest::keyClick(&pages(), Qt::Key_End);
  ASSERT_TRUE(WaitShown(4999));
  // Far fewer pages drawn than there are, and all of them within the budget.
  EXPECT_LT(pages().cache().count(), 20u);
  for (int step = 0; step < 50; ++step) {
    pages().GoToPage(step * 100);
    // Lets each jump's queued events run before the next jump.
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(WaitShown(4900));
  // 256 << 20 is 268 435 456 bytes, which is 256 MiB.
  EXPECT_LE(pages().cache().bytes(), std::size_t{256} << 20);
  // Index 4900 shows as 4901 in the 1-based spin box.
  EXPECT_EQ(display.pageNumber()->value(), 4901);
}

}  // namespace
}  // namespace kv::test

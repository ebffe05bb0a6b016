// The viewing dialog on a real X server (ctest runs this under xvfb-run):
// the window as the display shows it has the signature's strokes. With
// KV_SCREENSHOT_DIR set the screenshots are kept there to look at.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "gui/mark_pixels.h"
#include "support/kit_documents.h"
#include "view/qt/signature_viewing.h"

namespace kv {
namespace {

void Keep(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("KV_SCREENSHOT_DIR"))
    image.save(QString::fromUtf8(dir) + "/" + name);
}

TEST(ViewingScreenshot, TheDisplayShowsTheKitSignatureStrokes) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
  test::TempDir dir;
  SignatureView view;
  view.record = test::KitRecord(dir, R"({"strokes": 3, "points": 160, "hwType": 58})");
  ASSERT_FALSE(view.record.empty());
  view.padConfigured = true;  // as in the desktop program, which has the on-screen pad
  view.info = {"Adobe.PPKLite", "15.04.2013 09:30:05", "Valdrone Basalt Pad", "Anna Berg", "FRONTDESK-07",
               "54000123"};
  for (bool compare : {false, true}) {
    view.compare = compare;
    view.reference = compare ? test::KitRecord(dir, R"({"strokes": 2, "points": 90, "seed": 9})") : Bytes{};
    view.showStats = compare;
    auto dialog = CSignatureViewing::ForView(view, ViewingSetup{});
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::qWait(200);
    QImage shot = dialog->screen()->grabWindow(dialog->winId()).toImage();
    Keep(shot, compare ? "viewing-135.png" : "viewing-103.png");
    for (int id : compare ? std::vector<int>{1003, 1004} : std::vector<int>{1003}) {
      QWidget* drawing = dialog->Control(id);
      QRect area(drawing->mapTo(dialog.get(), QPoint(0, 0)) * shot.devicePixelRatio(),
                 drawing->size() * shot.devicePixelRatio());
      EXPECT_GT(test::DarkPixels(shot, area.adjusted(4, 4, -4, -4)), 300) << id;
    }
    dialog->reject();
  }

  // A signature that could not be decrypted: the error text in the drawing's place.
  view.record.clear();
  view.compare = false;
  ViewingSetup german;
  german.language = Language::German;
  auto dialog = CSignatureViewing::ForView(view, german);
  dialog->open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QTest::qWait(200);
  QImage shot = dialog->screen()->grabWindow(dialog->winId()).toImage();
  Keep(shot, "viewing-undecrypted.png");
  QWidget* error = dialog->Control(1026);
  EXPECT_GT(test::DarkPixels(shot, QRect(error->mapTo(dialog.get(), QPoint(0, 0)) * shot.devicePixelRatio(),
                                   error->size() * shot.devicePixelRatio())),
            50);
}

}  // namespace
}  // namespace kv

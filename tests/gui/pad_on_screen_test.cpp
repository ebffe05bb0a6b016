// The on-screen pad on a real X server (ctest runs this under xvfb-run): a
// stroke drawn with mouse events and one with a pen's tablet events show as
// ink, and the record the pad hands over holds them, read back both by the
// program's decoder and by the signing kit's own reader. With
// KV_SCREENSHOT_DIR set the window is kept there as an image to look at.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "kitlib/json_text.h"
#include "components/qt/pad_capture_window.h"
#include "gui/mark_pixels.h"
#include "gui/pad_strokes.h"
#include "signkit/kit_harness.h"
#include "support/test_files.h"

namespace kv {
namespace {

TEST(PadOnScreen, AStrokeDrawnWithMouseAndPenComesBackInTheRecord) {
  // Grabbing the window's pixels is done only on the xcb platform. Anywhere else the test is
  // skipped rather than failed.
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
  PadCaptureAnswer answer;
  int replies = 0;
  // The callback counts its calls, and after OK exactly one reply must have come.
  QPointer<PadCaptureWindow> window = OpenPadCaptureWindow(nullptr, test::PadRequest(), Language::English,
                                                           [&](PadCaptureAnswer given) {
                                                             answer = std::move(given);
                                                             ++replies;
                                                           });
  ASSERT_TRUE(window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  PadSigningArea& area = *window->signingArea();

  std::vector<test::Drawn> drawn =
      test::DrawWithMouse(area, {{0.08, 0.6}, {0.15, 0.3}, {0.22, 0.65}, {0.3, 0.35}, {0.38, 0.62}}, 8);
  const QPointingDevice pen("Xvfb pen", 5151, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
  std::vector<test::Drawn> penned =
      test::DrawWithPen(area, pen, {{0.5, 0.5, 0.3}, {0.6, 0.35, 0.6}, {0.75, 0.55, 0.9}, {0.9, 0.4, 0.5}});
  drawn.insert(drawn.end(), penned.begin(), penned.end());
  // The wait gives the window time to repaint the ink before the grab.
  QTest::qWait(200);

  QImage shot = window->screen()->grabWindow(window->winId()).toImage();
  if (const char* dir = std::getenv("KV_SCREENSHOT_DIR")) shot.save(QString::fromUtf8(dir) + "/pad-capture.png");
  // PadRect is in signing-area coordinates, so it is shifted by the area's offset inside the
  // window. The grabbed image is in device pixels, so corner and size are then scaled by
  // devicePixelRatio. At a ratio of 2, a pad at (10, 20) sized 300×150 becomes (20, 40) sized
  // 600×300.
  const QRect pad = area.PadRect().toRect().translated(area.mapTo(window.data(), QPoint(0, 0)));
  // More than 200 pixels with a gray level under 100 inside the pad show that the strokes were
  // painted as ink.
  EXPECT_GT(test::DarkPixels(shot, QRect(pad.topLeft() * shot.devicePixelRatio(), pad.size() * shot.devicePixelRatio())),
            200);

  QTest::mouseClick(window->okButton(), Qt::LeftButton);
  ASSERT_EQ(replies, 1);
  ASSERT_EQ(answer.result, PadCaptureAnswer::Result::Captured);
  test::ExpectRecordHolds(answer.record, drawn, 101);

  // The kit reads the same strokes out of the record.
  test::TempDir dir;
  test::WriteFile(dir / "captured.sdb", answer.record);
  // The kit's inspect command prints a JSON description of the record, and that description is
  // parsed below.
  kittest::RunResult inspected = kittest::Kit("inspect --in " + test::Quote(dir / "captured.sdb"));
  ASSERT_EQ(inspected.status, 0) << inspected.output;
  std::string error;
  std::optional<kitjson::Json> description = kitjson::ParseJsonText(inspected.output, &error);
  ASSERT_TRUE(description) << error;
  EXPECT_EQ(description->at("hwType").get<double>(), 101);
  EXPECT_EQ(description->at("values")[2].get<double>(), 3200);
  const kitjson::Json& strokes = description->at("strokeData");
  // There is one stroke from the mouse and one from the pen.
  ASSERT_EQ(strokes.size(), 2u);
  // `next` walks through `drawn` across both strokes in order. Here the pressure must match
  // exactly even at the pen stroke's first point, whereas ExpectRecordHolds expects 0 there.
  std::size_t next = 0;
  for (const kitjson::Json& stroke : strokes) {
    for (const kitjson::Json& point : stroke) {
      ASSERT_LT(next, drawn.size());
      SCOPED_TRACE(next);
      EXPECT_NEAR(point[0].get<double>(), drawn[next].x, 1);
      EXPECT_NEAR(point[1].get<double>(), drawn[next].y, 1);
      EXPECT_EQ(point[2].get<double>(), drawn[next].pressure);
      // Only the first point of each stroke may be marked as a stroke start.
      EXPECT_EQ(&point == &stroke.front(), drawn[next].strokeStart);
      ++next;
    }
  }
  // Every drawn point must have been matched, with none missing and none extra.
  EXPECT_EQ(next, drawn.size());
}

TEST(PadOnScreen, AWidePadInGermanKeepsItsProportionsOnTheScreen) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
  // A 5000 × 1000 area gives a ratio of 5, checked on screen to within 0.05.
  PadCaptureRequest request = test::PadRequest({5000, 1000, 1000});
  request.prompt = "Bitte unterschreiben";
  request.padName = "SigLiteLCD1X5SE";
  PadCaptureWindow window(request, Language::German);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  test::DrawWithMouse(*window.signingArea(), {{0.05, 0.7}, {0.3, 0.2}, {0.6, 0.8}, {0.95, 0.3}}, 5);
  QTest::qWait(200);
  QImage shot = window.screen()->grabWindow(window.winId()).toImage();
  if (const char* dir = std::getenv("KV_SCREENSHOT_DIR")) shot.save(QString::fromUtf8(dir) + "/pad-capture-wide.png");
  const QRectF pad = window.signingArea()->PadRect();
  EXPECT_NEAR(pad.width() / pad.height(), 5.0, 0.05);
  // The height check makes sure the wide pad is not squeezed down to a thin strip.
  EXPECT_GT(pad.height(), 100);  // still room to sign
  EXPECT_GT(test::DarkPixels(shot, pad.toRect().translated(window.signingArea()->mapTo(&window, QPoint(0, 0)))), 100);
  // Reject closes the window without a capture.
  window.reject();
}

}  // namespace
}  // namespace kv

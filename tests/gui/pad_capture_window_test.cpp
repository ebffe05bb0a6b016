// The on-screen pad's capture window driven offscreen: its layout, and the
// strokes that mouse, pen and touch events leave in the record it hands over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QPushButton>
#include <QTabletEvent>
#include <QTest>
#include <cmath>

#include "biometric/point_decoder.h"
#include "components/qt/pad_capture_window.h"
#include "components/qt/pad_signing_area.h"
#include "gui/pad_strokes.h"

namespace kv {
namespace {

using test::Drawn;

// Each area must keep its width-to-height ratio in the drawn pad rectangle to within 0.02, for
// example 3200/1800 ≈ 1.78. This holds at the window's own size and at two forced sizes, and the
// rectangle must stay inside the widget.
TEST(PadCaptureWindow, TitledWithThePromptWithASigningAreaInThePadsProportions) {
  for (PadArea area : {PadArea{3200, 1800, 1000}, PadArea{5000, 1000, 1000}, PadArea{2000, 1500, 1000}}) {
    SCOPED_TRACE(area.width);
    PadCaptureWindow window(test::PadRequest(area), Language::English);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Please sign it");
    EXPECT_TRUE(window.isModal());
    const double ratio = static_cast<double>(area.width) / area.height;
    for (QSize size : {window.size(), QSize(900, 700), QSize(500, 600)}) {
      window.resize(size);
      // Processing events lets the resize lay the window out again before PadRect is read.
      QApplication::processEvents();
      const QRectF pad = window.signingArea()->PadRect();
      EXPECT_NEAR(pad.width() / pad.height(), ratio, 0.02) << size.width() << "x" << size.height();
      EXPECT_TRUE(QRectF(window.signingArea()->rect()).contains(pad));
    }
    EXPECT_EQ(window.clearButton()->text(), "Clear");
    EXPECT_EQ(window.okButton()->text(), "OK");
    EXPECT_EQ(window.cancelButton()->text(), "Cancel");
    // OK and Clear stay disabled until something has been drawn.
    EXPECT_FALSE(window.okButton()->isEnabled());
    EXPECT_FALSE(window.clearButton()->isEnabled());
    EXPECT_EQ(window.signingArea()->accessibleName(), "Signing area");
  }
  // The German window is never shown, so only its button texts are checked.
  PadCaptureWindow german(test::PadRequest(), Language::German);
  EXPECT_EQ(german.clearButton()->text(), "Löschen");
  EXPECT_EQ(german.cancelButton()->text(), "Abbrechen");
}

TEST(PadCaptureWindow, MouseStrokesClearAndOkGiveTheRecordOfWhatWasDrawn) {
  PadCaptureWindow window(test::PadRequest(), Language::English);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  PadSigningArea& area = *window.signingArea();

  // The first stroke enables OK. Clear then empties the recorder and disables OK again, so the
  // record handed over later holds only the next two strokes.
  test::DrawWithMouse(area, {{0.1, 0.2}, {0.3, 0.5}});
  EXPECT_TRUE(window.okButton()->isEnabled());
  QTest::mouseClick(window.clearButton(), Qt::LeftButton);
  EXPECT_TRUE(area.recorder().empty());
  EXPECT_FALSE(window.okButton()->isEnabled());

  std::vector<Drawn> drawn = test::DrawWithMouse(area, {{0.1, 0.3}, {0.2, 0.4}, {0.3, 0.35}, {0.4, 0.5}});
  std::vector<Drawn> second = test::DrawWithMouse(area, {{0.6, 0.6}, {0.8, 0.7}, {0.9, 0.6}});
  drawn.insert(drawn.end(), second.begin(), second.end());
  // A right button draws nothing.
  QTest::mousePress(&area, Qt::RightButton, {}, area.PadRect().center().toPoint());
  QTest::mouseRelease(&area, Qt::RightButton, {}, area.PadRect().center().toPoint());

  // The 4 and 3 points give 7 points in 2 strokes, and the right-button press and release added
  // nothing to either count.
  EXPECT_EQ(area.accessibleDescription(), "7 points in 2 strokes");
  QTest::mouseClick(window.okButton(), Qt::LeftButton);
  const PadCaptureAnswer answer = window.answer();
  ASSERT_EQ(answer.result, PadCaptureAnswer::Result::Captured);
  EXPECT_EQ(answer.inputInfo, "mouse");
  // The decoded points must match `drawn` to within one unit, and the record must carry hwType 101
  // from the request.
  test::ExpectRecordHolds(answer.record, drawn, 101);
}

// The pen reports pressure, and the puck lacks the Pressure capability. A third kind of stroke
// comes from a touch device, so one record holds all three kinds of input.
TEST(PadCaptureWindow, PenPressureFromTabletEventsAndTouchStrokes) {
  PadCaptureWindow window(test::PadRequest(), Language::English);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  PadSigningArea& area = *window.signingArea();

  const QPointingDevice pen("Test pen", 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
  // A pen that measures no pressure: every point pressed gets the lightest level.
  const QPointingDevice puck("Test puck", 4243, QInputDevice::DeviceType::Puck, QPointingDevice::PointerType::Cursor,
                             QInputDevice::Capability::Position, 1, 2);
  std::vector<Drawn> drawn = test::DrawWithPen(area, pen, {{0.1, 0.2, 0.5}, {0.2, 0.3, 1.0}, {0.3, 0.3, 0.0}});
  std::vector<Drawn> light = test::DrawWithPen(area, puck, {{0.5, 0.5, 0.7}, {0.6, 0.4, 0.7}});
  drawn.insert(drawn.end(), light.begin(), light.end());
  // 0.5 × 1023 = 511.5, which rounds to 512. 0.0 is raised to the floor of 1. The puck's 0.7
  // becomes 1 because it measures no pressure. These values are what DrawWithPen expects, and the
  // record check below ties them to what the pad stored.
  EXPECT_EQ(drawn[0].pressure, 512);
  EXPECT_EQ(drawn[1].pressure, 1023);
  EXPECT_EQ(drawn[2].pressure, 1);
  EXPECT_EQ(drawn[3].pressure, 1);

  QPointingDevice* screen = QTest::createTouchDevice();
  std::vector<Drawn> touched = test::DrawWithTouch(area, screen, {{0.7, 0.2}, {0.8, 0.3}, {0.9, 0.2}});
  drawn.insert(drawn.end(), touched.begin(), touched.end());

  QTest::mouseClick(window.okButton(), Qt::LeftButton);
  const PadCaptureAnswer answer = window.answer();
  ASSERT_EQ(answer.result, PadCaptureAnswer::Result::Captured);
  // The input info names each kind of input used, including the pen's device name.
  EXPECT_NE(answer.inputInfo.find("pen (Test pen)"), std::string::npos) << answer.inputInfo;
  EXPECT_NE(answer.inputInfo.find("touch"), std::string::npos) << answer.inputInfo;
  test::ExpectRecordHolds(answer.record, drawn, 101);
}

// The call returns at once with the window already visible. The callback fires only when the
// window closes, and it fires once for each window.
TEST(PadCaptureWindow, OpenedWithoutWaitingItAnswersOnceItCloses) {
  std::vector<PadCaptureAnswer> answers;
  QPointer<PadCaptureWindow> window =
      OpenPadCaptureWindow(nullptr, test::PadRequest(), Language::English,
                           [&answers](PadCaptureAnswer answer) { answers.push_back(std::move(answer)); });
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(answers.empty());
  test::DrawWithMouse(*window->signingArea(), {{0.2, 0.2}, {0.4, 0.4}});
  QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
  // Cancel answers with an empty record even though strokes were drawn.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].result, PadCaptureAnswer::Result::Cancelled);
  EXPECT_TRUE(answers[0].record.empty());
  // Together these deliver the window's deferred delete, so the QPointer turning null shows that
  // the window deleted itself after it answered.
  QTest::qWait(0);  // the deferred delete
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);

  window = OpenPadCaptureWindow(nullptr, test::PadRequest(), Language::English,
                                [&answers](PadCaptureAnswer answer) { answers.push_back(std::move(answer)); });
  test::DrawWithMouse(*window->signingArea(), {{0.2, 0.2}, {0.4, 0.4}});
  // A direct click() on OK answers as well, and the record it yields decodes without error.
  window->okButton()->click();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].result, PadCaptureAnswer::Result::Captured);
  EXPECT_EQ(DecodeRecord(answers[1].record).status, kOk);
}

}  // namespace
}  // namespace kv

#pragma once
// Drawing into the on-screen pad from tests (mouse, pen and touch events
// at fractions of the pad's box) and reading the drawn points back out of
// the record the pad hands over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <cmath>
#include <vector>

#include "biometric/point_decoder.h"
#include "components/pad_input.h"
#include "components/qt/pad_signing_area.h"

namespace kv::test {

inline PadCaptureRequest PadRequest(PadArea area = {3200, 1800, 1000}) {
  PadCaptureRequest request;
  request.prompt = "Please sign it";
  request.padName = "Valdrone Lumen Pad";
  request.hwType = 101;
  request.area = area;
  return request;
}

// A point as the pad should have recorded it.
struct Drawn {
  int x = 0;
  int y = 0;
  int pressure = 1;
  bool strokeStart = false;
};

struct At {
  double fx, fy;         // fractions of the pad's box
  double pressure = 1;   // pen only
};

inline QPoint WidgetPoint(const PadSigningArea& area, const At& at) {
  const QRectF pad = area.PadRect();
  return QPointF(pad.left() + at.fx * pad.width(), pad.top() + at.fy * pad.height()).toPoint();
}

inline Drawn Expected(const PadSigningArea& area, QPointF position, int pressure, bool start) {
  const QPointF unit = area.ToPad(position);
  return {static_cast<int>(std::lround(unit.x())), static_cast<int>(std::lround(unit.y())), pressure, start};
}

// `stepMs` between two events lets the pad's clock run, as a hand would.
inline std::vector<Drawn> DrawWithMouse(PadSigningArea& area, const std::vector<At>& path, int stepMs = 0) {
  std::vector<Drawn> drawn;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const QPoint point = WidgetPoint(area, path[i]);
    if (i > 0 && stepMs > 0) QTest::qWait(stepMs);
    if (i == 0)
      QTest::mousePress(&area, Qt::LeftButton, {}, point);
    else
      QTest::mouseMove(&area, point);
    drawn.push_back(Expected(area, point, 1, i == 0));
  }
  QTest::mouseRelease(&area, Qt::LeftButton, {}, WidgetPoint(area, path.back()));
  return drawn;
}

inline std::vector<Drawn> DrawWithPen(PadSigningArea& area, const QPointingDevice& pen, const std::vector<At>& path) {
  std::vector<Drawn> drawn;
  const bool measures = pen.capabilities().testFlag(QInputDevice::Capability::Pressure);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const QPointF point = WidgetPoint(area, path[i]);
    const QEvent::Type type = i == 0 ? QEvent::TabletPress : QEvent::TabletMove;
    QTabletEvent event(type, &pen, point, area.mapToGlobal(point), path[i].pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                       i == 0 ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton);
    QApplication::sendEvent(&area, &event);
    const int level = measures ? std::max(1, static_cast<int>(std::lround(path[i].pressure * 1023))) : 1;
    drawn.push_back(Expected(area, point, level, i == 0));
  }
  const QPointF last = WidgetPoint(area, path.back());
  QTabletEvent release(QEvent::TabletRelease, &pen, last, area.mapToGlobal(last), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::LeftButton, Qt::NoButton);
  QApplication::sendEvent(&area, &release);
  return drawn;
}

inline std::vector<Drawn> DrawWithTouch(PadSigningArea& area, QPointingDevice* screen, const std::vector<At>& path) {
  std::vector<Drawn> drawn;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const QPoint point = WidgetPoint(area, path[i]);
    if (i == 0)
      QTest::touchEvent(&area, screen).press(0, point, &area);
    else
      QTest::touchEvent(&area, screen).move(0, point, &area);
    drawn.push_back(Expected(area, point, 1, i == 0));
  }
  QTest::touchEvent(&area, screen).release(0, WidgetPoint(area, path.back()), &area);
  return drawn;
}

// The record holds the drawn points in order, a stroke break where each
// stroke after the first began, the pressures and time from 0 on.
inline void ExpectRecordHolds(const Bytes& record, const std::vector<Drawn>& drawn, int hwType) {
  Bytes copy = record;
  CRawData data;
  Status status = kFail;
  std::optional<std::vector<BiometricPoint>> points = DecodePoints(data, copy, status);
  ASSERT_EQ(status, kOk);
  ASSERT_TRUE(points);
  EXPECT_EQ(data.hwType, hwType);
  ASSERT_GE(points->size(), drawn.size());
  std::uint32_t lastT = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(i);
    const BiometricPoint& q = (*points)[i];
    EXPECT_NEAR(q.x, drawn[i].x, 1);
    EXPECT_NEAR(q.y, drawn[i].y, 1);
    // A stroke's first point after a break reads as pen down there.
    EXPECT_EQ(q.p, drawn[i].strokeStart && i > 0 ? 0 : drawn[i].pressure);
    if (i == 0) {
      EXPECT_EQ(q.t, 0u);
    }
    EXPECT_GE(q.t, lastT);
    lastT = q.t;
  }
  // Nothing beyond what was drawn but zero-filled room.
  for (std::size_t i = drawn.size(); i < points->size(); ++i) EXPECT_EQ((*points)[i].x, 0);
}

}  // namespace kv::test

// The drawing control on a widget: painted with smooth edges at any pixel
// density, and a replay that animates on a timer and ends by itself.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "view/qt/signature_drawing_widget.h"
#include "view/stroke_records.h"

namespace kv {
namespace {

class TestClock : public ReplayClock {
 public:
  std::int64_t NowMs() const override { return now; }
  std::int64_t now = 0;
};

const Bytes& Record() {
  // Two strokes over 200 ms.
  static const Bytes record = test::StrokeRecord(
      {{{200, 200, 300, 0}, {800, 600, 700, 40}, {1200, 300, 900, 80}}, {{1400, 700, 500, 150}, {1800, 200, 600, 200}}});
  return record;
}

// The widget painted into an image of `ratio` device pixels per logical pixel.
QImage Paint(QWidget& widget, qreal ratio) {
  QImage image(widget.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  widget.render(&image);
  return image;
}

struct Ink {
  int dark = 0;     // the ink itself
  int partial = 0;  // edge pixels between ink and paper: anti-aliasing
};

Ink CountInk(const QImage& image) {
  Ink ink;
  // Inside the frame only.
  for (int y = 4; y < image.height() - 4; ++y)
    for (int x = 4; x < image.width() - 4; ++x) {
      const int grey = qGray(image.pixel(x, y));
      ink.dark += grey < 80;
      ink.partial += grey >= 80 && grey < 240;
    }
  return ink;
}

TEST(SignatureDrawingWidget, DrawsSmoothStrokesAtEveryPixelDensity) {
  SignatureDrawingWidget widget(Language::English);
  widget.resize(420, 250);
  ASSERT_EQ(widget.SetRecord(Record()), kOk);
  Ink single = CountInk(Paint(widget, 1.0));
  Ink dense = CountInk(Paint(widget, 2.0));
  EXPECT_GT(single.dark, 200);
  EXPECT_GT(single.partial, 100);
  // Twice the pixels each way: about four times the ink, drawn at the
  // density's own resolution rather than scaled up.
  EXPECT_GT(dense.dark, 3 * single.dark);
  EXPECT_GT(dense.partial, single.partial);
  EXPECT_EQ(widget.accessibleDescription(),
            "Points: 5, Strokes: 2, Duration: 0.200 s, Pressure: 600 to 900, Sampling interval: 40 ms");
}

TEST(SignatureDrawingWidget, ReplayAnimatesWithoutBlockingAndEndsByItself) {
  TestClock clock;
  SignatureDrawingWidget widget(Language::English, nullptr, &clock);
  widget.resize(420, 250);
  ASSERT_EQ(widget.SetRecord(Record()), kOk);
  const int whole = CountInk(Paint(widget, 1.0)).dark;

  ASSERT_EQ(widget.SetDrawMode(1), kOk);  // returns at once, the timer does the rest
  EXPECT_TRUE(widget.animating());
  EXPECT_EQ(CountInk(Paint(widget, 1.0)).dark, 0);
  clock.now = 80;
  const int firstStroke = CountInk(Paint(widget, 1.0)).dark;
  EXPECT_GT(firstStroke, 0);
  EXPECT_LT(firstStroke, whole);
  QTest::qWait(50);
  EXPECT_TRUE(widget.animating());

  clock.now = 200;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !widget.animating(); }, 2000));
  EXPECT_FALSE(widget.animating());
  EXPECT_EQ(CountInk(Paint(widget, 1.0)).dark, whole);

  // Member 5 stops a running replay with the signature whole.
  ASSERT_EQ(widget.SetDrawMode(1), kOk);
  EXPECT_TRUE(widget.animating());
  ASSERT_EQ(widget.Close(), kOk);
  EXPECT_FALSE(widget.animating());
  EXPECT_EQ(CountInk(Paint(widget, 1.0)).dark, whole);
}

}  // namespace
}  // namespace kv

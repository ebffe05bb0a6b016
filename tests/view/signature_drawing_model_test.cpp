// The drawing control's behaviour without a widget: the replay on a test
// clock, the modes, the figures of mode 2 and records that do not decode.
#include <gtest/gtest.h>

#include "support/recording_canvas.h"
#include "view/draw_signature.h"
#include "view/signature_drawing_model.h"
#include "view/stroke_records.h"

namespace kv {
namespace {

using test::RecordingCanvas;
using test::StrokeRecord;

class TestClock : public ReplayClock {
 public:
  std::int64_t NowMs() const override { return now; }
  std::int64_t now = 5000;
};

// Points drawn: a polyline of n points draws n - 1 new ones after its start,
// and runs of one stroke share their joints.
std::size_t PointsDrawn(const RecordingCanvas& canvas) {
  std::size_t n = 0;
  for (const auto& line : canvas.polylines) n += line.points.size() - 1;
  return n;
}

std::size_t DrawnAt(const SignatureDrawingModel& model) {
  RecordingCanvas canvas;
  model.Paint(canvas, {0, 0, 400, 300});
  return PointsDrawn(canvas);
}

TEST(SignatureReplay, DrawsExactlyThePointsWhoseTimeHasCome) {
  // One stroke; a step back and a jump of three hours inside it, then a
  // second stroke after a 100 ms lift. Time stamps start far from zero.
  const std::uint32_t t0 = 4'000'000'000u;
  const Bytes record = StrokeRecord({{{100, 100, 9, t0}, {110, 100, 9, t0 + 10}, {120, 100, 9, t0 + 20},
                                      {130, 100, 9, t0 + 15}, {140, 100, 9, t0 + 10'800'015u}},
                                     {{300, 100, 9, t0 + 10'800'115u}, {310, 100, 9, t0 + 10'800'125u}}});
  TestClock clock;
  SignatureDrawingModel model(clock, Language::English);
  ASSERT_EQ(model.SetRecord(record), kOk);
  ASSERT_EQ(model.SetDrawMode(1), kOk);

  // Replay times of the points: 0, 10, 20, 20, 1520, 1620, 1630.
  struct Step {
    std::int64_t elapsed;
    std::size_t drawn;  // pen-down points drawn (a stroke's first point draws nothing yet)
    bool replaying;
  };
  const Step steps[] = {
      {0, 0, true},      {9, 0, true},       {10, 1, true},      {20, 3, true},   {1519, 3, true},
      {1520, 4, true},   {1620, 4, true},    {1630, 5, false},   {99999, 5, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.elapsed);
    clock.now = 5000 + s.elapsed;
    EXPECT_EQ(DrawnAt(model), s.drawn);
    EXPECT_EQ(model.Replaying(), s.replaying);
  }

  // A clock that goes back before the start draws nothing and keeps going.
  clock.now = 4000;
  EXPECT_EQ(DrawnAt(model), 0u);
  EXPECT_TRUE(model.Replaying());

  // Mode 0 shows everything at once; mode 1 again starts from the beginning.
  ASSERT_EQ(model.SetDrawMode(0), kOk);
  EXPECT_EQ(DrawnAt(model), 5u);
  EXPECT_FALSE(model.Replaying());
  ASSERT_EQ(model.SetDrawMode(1), kOk);
  EXPECT_EQ(DrawnAt(model), 0u);
  clock.now += 10;
  EXPECT_EQ(DrawnAt(model), 1u);
  // Closing stops the replay with the whole signature drawn.
  EXPECT_EQ(model.Close(), kOk);
  EXPECT_FALSE(model.Replaying());
  EXPECT_EQ(DrawnAt(model), 5u);
}

TEST(SignatureReplay, ReplayTimesStayBoundedWhateverTheStamps) {
  std::vector<BiometricPoint> points;
  std::uint32_t t = 0;
  for (int i = 0; i < 2000; ++i) {
    points.push_back({i + 1, 1, 1, t});
    t += (i % 2 == 0) ? 0x7fffffffu : 0x90000000u;  // forward by weeks, back by more
  }
  std::vector<std::uint64_t> times = ReplayTimes(points);
  ASSERT_EQ(times.size(), points.size());
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  EXPECT_LE(times.back(), 2000u * kLongestReplayPause);
}

TEST(SignatureReplay, ARecordSetDuringReplayModeReplaysFromItsStart) {
  TestClock clock;
  SignatureDrawingModel model(clock, Language::English);
  ASSERT_EQ(model.SetDrawMode(1), kOk);  // before any record, as the comparison layout does
  clock.now += 500;
  ASSERT_EQ(model.SetRecord(StrokeRecord({{{10, 10, 5, 0}, {20, 10, 5, 40}, {30, 10, 5, 80}}})), kOk);
  EXPECT_EQ(DrawnAt(model), 0u);
  clock.now += 40;
  EXPECT_EQ(DrawnAt(model), 1u);
}

TEST(SignatureDrawingModel, ModeTwoShowsTheFiguresBelowTheSignature) {
  struct Case {
    Language language;
    std::int16_t hwType;
    std::int32_t pressureScale;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {Language::English, 58, 100,
       {"Points: 5   Strokes: 2   Duration: 1.104 s", "Pressure: 100 to 700   Sampling interval: 4 ms"}},
      {Language::German, 58, 0,
       {"Punkte: 5   Striche: 2   Dauer: 1.104 s", "Druck: Stift auf oder ab   Abtastintervall: 4 ms"}},
  };
  for (const Case& c : cases) {
    // A pad without pressure levels writes 1 for pen down.
    auto p = [&](int level) { return c.pressureScale == 0 ? 1 : c.pressureScale * level; };
    const Bytes record = StrokeRecord(
        {{{10, 10, p(3), 100}, {20, 10, p(1), 104}, {30, 10, p(7), 108}}, {{40, 10, p(2), 1200}, {50, 10, p(4), 1204}}},
        {c.hwType});
    TestClock clock;
    SignatureDrawingModel model(clock, c.language);
    ASSERT_EQ(model.SetRecord(record), kOk);
    ASSERT_EQ(model.SetDrawMode(2), kOk);
    RecordingCanvas canvas;
    model.Paint(canvas, {0, 0, 400, 300});
    std::vector<std::string> lines;
    for (const auto& text : canvas.texts) lines.push_back(text.text);
    EXPECT_EQ(lines, c.lines);
    // The signature stays above the figures.
    ASSERT_FALSE(canvas.texts.empty());
    for (const auto& line : canvas.polylines)
      for (CanvasPoint q : line.points) EXPECT_LT(q.y, canvas.texts.front().box.top);
    EXPECT_EQ(PointsDrawn(canvas), 3u);

    // Mode 0 draws the signature alone.
    ASSERT_EQ(model.SetDrawMode(0), kOk);
    canvas.Reset();
    model.Paint(canvas, {0, 0, 400, 300});
    EXPECT_TRUE(canvas.texts.empty());
  }
}

TEST(SignatureDrawingModel, RefusesWhatItCannotDrawAndSaysSo) {
  TestClock clock;
  SignatureDrawingModel model(clock, Language::English);
  RecordingCanvas canvas;
  model.Paint(canvas, {0, 0, 400, 300});
  EXPECT_TRUE(canvas.texts.empty() && canvas.polylines.empty()) << "nothing before a record";

  Bytes notARecord = ToBytes("not a biometric record at all");
  Bytes noDeflate = StrokeRecord({{{10, 10, 5, 0}, {20, 10, 5, 4}}});
  noDeflate[10] = noDeflate[11] = 0;  // flags: the stream is not marked deflated
  for (const Bytes& bad : {notARecord, noDeflate, Bytes{}}) {
    EXPECT_EQ(model.SetRecord(bad), kFail);
    canvas.Reset();
    model.Paint(canvas, {0, 0, 400, 300});
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, "No points to draw");
    EXPECT_TRUE(canvas.polylines.empty());
    EXPECT_EQ(model.Description(), "No points to draw");
  }

  // A record that decodes but has no stroke draws the note too, without failing.
  EXPECT_EQ(model.SetRecord(StrokeRecord({{{10, 10, 0, 0}, {20, 10, 0, 4}}})), kOk);
  canvas.Reset();
  model.Paint(canvas, {0, 0, 400, 300});
  ASSERT_EQ(canvas.texts.size(), 1u);

  for (std::int32_t mode : {-1, 3, 1000}) EXPECT_EQ(model.SetDrawMode(mode), kFail) << mode;
  EXPECT_EQ(model.mode(), DrawMode::Still);
}

TEST(SignatureDrawingModel, DescribesTheSignatureForScreenReaders) {
  TestClock clock;
  SignatureDrawingModel model(clock, Language::English);
  ASSERT_EQ(model.SetRecord(StrokeRecord({{{10, 10, 512, 0}, {20, 10, 256, 4}, {30, 10, 768, 8}}})), kOk);
  EXPECT_EQ(model.Description(),
            "Points: 3, Strokes: 1, Duration: 0.008 s, Pressure: 256 to 768, Sampling interval: 4 ms");
}

}  // namespace
}  // namespace kv

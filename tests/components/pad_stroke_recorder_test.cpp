// The on-screen pad's recorder: pen input in, a format-10 record out that
// the program's decoder reads back point for point.
#include <gtest/gtest.h>

#include <cmath>

#include "biometric/biometric_record.h"
#include "biometric/point_decoder.h"
#include "components/component_status.h"
#include "components/family_pad_component.h"
#include "components/pad_stroke_recorder.h"

namespace kv {
namespace {

PadCaptureRequest Pad() {
  PadCaptureRequest pad;
  pad.hwType = 101;
  pad.area = {3200, 1800, 1000};
  pad.pressureLevels = 1024;
  return pad;
}

std::vector<BiometricPoint> Decode(const Bytes& record) {
  Bytes copy = record;
  CRawData data;
  Status status = kFail;
  std::optional<std::vector<BiometricPoint>> points = DecodePoints(data, copy, status);
  EXPECT_EQ(status, kOk);
  return points.value_or(std::vector<BiometricPoint>{});
}

TEST(PadStrokeRecorder, StrokesBecomeARecordThatDecodesPointForPoint) {
  PadStrokeRecorder recorder(Pad());
  EXPECT_TRUE(recorder.Record().empty());
  // A mouse stroke (no pressure measure), moves while up, then a pen stroke.
  recorder.PenMove(5, 5, std::nullopt, 990);  // hovering: nothing
  recorder.PenDown(100.4, 200.6, std::nullopt, 1000);
  recorder.PenMove(150, 210, std::nullopt, 1008);
  recorder.PenMove(150, 210, std::nullopt, 1012);  // the same point again: nothing
  recorder.PenUp(160, 215, 1016);
  recorder.PenMove(300, 300, 0.5, 1100);  // pen up again: nothing
  recorder.PenDown(400, 500, 0.5, 1200);
  recorder.PenMove(420, 510, 1.0, 1210);
  recorder.PenMove(440, 520, 0.0, 1220);          // a tablet that reports no pressure while down
  recorder.PenMove(460, 530, std::nan(""), 1230);
  recorder.PenUp(460, 530, 1240);                 // released where it last was: no extra point

  ASSERT_EQ(recorder.strokes().size(), 2u);
  EXPECT_EQ(recorder.pointCount(), 7u);
  const Bytes record = recorder.Record();
  std::optional<BiometricRecordHeader> header = ParseRecordHeader(record);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->format, 10u);
  EXPECT_EQ(header->hwType, 101);
  EXPECT_EQ(header->flags, FLAG_DEFLATED);
  EXPECT_EQ(header->valueC, 3200);
  EXPECT_EQ(header->valueD, 1800);
  EXPECT_EQ(header->breakCount, 1);
  EXPECT_EQ(header->pointCount, 6);
  EXPECT_EQ(header->sampleInterval, 10);  // the median of the steps 8, 8, 10, 10, 10

  // The break marks the second stroke's first point as where the pen came
  // down (the very first point reads as a lift through GetPoint only).
  const std::vector<BiometricPoint> expected = {
      {100, 201, 1, 0},   {150, 210, 1, 8},   {160, 215, 1, 16},  {400, 500, 0, 200},
      {420, 510, 1023, 210}, {440, 520, 1, 220}, {460, 530, 1, 230},
  };
  std::vector<BiometricPoint> points = Decode(record);
  ASSERT_GE(points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].x, expected[i].x);
    EXPECT_EQ(points[i].y, expected[i].y);
    EXPECT_EQ(points[i].p, expected[i].p);
    EXPECT_EQ(points[i].t, expected[i].t);
  }
  DecodedRecord decoded = DecodeRecord(record);
  ASSERT_EQ(decoded.status, kOk);
  EXPECT_EQ(decoded.data.UsablePoints(), 7u);
  EXPECT_EQ(decoded.data.duration, 230u);
}

TEST(PadStrokeRecorder, PositionsStayOnThePadAndTimeNeverRunsBack) {
  PadStrokeRecorder recorder(Pad());
  recorder.PenDown(-50, -50, 0.25, 500);  // beyond the top-left corner: never (0, 0)
  recorder.PenMove(99999, 99999, 0.25, 490);  // an event from before the last one
  recorder.PenUp(99999, 99999, 520);
  ASSERT_EQ(recorder.strokes().size(), 1u);
  const Stroke& stroke = recorder.strokes()[0];
  ASSERT_EQ(stroke.size(), 2u);
  EXPECT_EQ(stroke[0].x, 1);
  EXPECT_EQ(stroke[0].y, 1);
  EXPECT_EQ(stroke[0].p, 256);
  EXPECT_EQ(stroke[1].x, 3199);
  EXPECT_EQ(stroke[1].y, 1799);
  EXPECT_EQ(stroke[1].t, 0);

  // A press while the pen is down ends the stroke first.
  recorder.PenDown(10, 10, std::nullopt, 600);
  recorder.PenDown(20, 20, std::nullopt, 610);
  EXPECT_EQ(recorder.strokes().size(), 3u);
  recorder.Clear();
  EXPECT_TRUE(recorder.empty());
  EXPECT_FALSE(recorder.penIsDown());
  recorder.PenDown(10, 10, std::nullopt, 5000);
  EXPECT_EQ(recorder.strokes()[0][0].t, 0);  // time starts again at the first point
}

TEST(PadStrokeRecorder, StopsAtTheMostPointsARecordHolds) {
  PadStrokeRecorder recorder(Pad());
  recorder.PenDown(1, 1, std::nullopt, 0);
  for (int i = 0; i < 40000; ++i) recorder.PenMove(1 + i % 3000, 1 + i / 3000, std::nullopt, i);
  recorder.PenUp(1, 1, 40000);
  EXPECT_TRUE(recorder.full());
  EXPECT_EQ(recorder.pointCount(), kMaxRecordPoints);
  EXPECT_FALSE(recorder.Record().empty());
}

TEST(FamilyPadComponent, OffersWhatItsFamilyOffers) {
  const auto& families = PadFamilies();
  PadCaptureRequest seen;
  PadInput input = [&seen](const PadCaptureRequest& request) {
    seen = request;
    return PadCaptureAnswer{PadCaptureAnswer::Result::Cancelled, {}, {}};
  };
  FamilyPadComponent multi(families[0], input);
  EXPECT_EQ(multi.SetMode(1), kNotImplemented);
  EXPECT_EQ(multi.SelectModel(11), kOk);  // SigLiteLCD1X5SE: a wide pad
  multi.SetPrompt("Please sign it");
  EXPECT_EQ(multi.Capture(), kFail);
  EXPECT_EQ(multi.LastErrorText(), "The signer cancelled the capture.");
  EXPECT_EQ(seen.prompt, "Please sign it");
  EXPECT_EQ(seen.area.width, 5000);
  EXPECT_EQ(seen.area.height, 1000);
  EXPECT_EQ(seen.padName, "SigLiteLCD1X5SE");

  FamilyPadComponent shared(families[4], input);
  EXPECT_EQ(shared.SelectModel(2), kNotImplemented);
  EXPECT_EQ(shared.SetMode(2), kInvalidArg);
  EXPECT_EQ(shared.SetMode(1), kOk);
  EXPECT_EQ(shared.Request().hwType, 102);
  std::string info;
  EXPECT_EQ(shared.ReadPadInfo(info), kOk);
  EXPECT_EQ(info, "Valdrone Lumen Pad");
  Bytes data;
  EXPECT_EQ(shared.ReadSignData(data), kFail);  // nothing captured

  FamilyPadComponent tablet(families[2], input);
  EXPECT_EQ(tablet.ReadPadInfo(info), kNotImplemented);
  EXPECT_EQ(tablet.ApplySetting(5), kOk);
  EXPECT_EQ(tablet.setting(), 5);
}

}  // namespace
}  // namespace kv

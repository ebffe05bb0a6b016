/*
 * Tests DecodePoints and DecodeRecord on records built by the fixture's MakeRecord and
 * PointStream. It covers how formats 7, 8 and 10 take pressure and time either from the stream or
 * from the sample interval, and how break entries mark stroke starts by setting pressure to 0.
 * Malformed headers, counts and streams must be refused with kFail. DecodePoints rewrites the
 * record's header word at offset 26 and fills only the header fields of its CRawData target, while
 * DecodeRecord runs the whole decode on its own copy. The last test checks that records enciphered
 * with a session's point key decode only with that key.
 */
#include "biometric/point_decoder.h"

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "biometric/record_fixture.h"
#include "biometric/record_writer.h"

namespace kv {
namespace {

using testing::MakeRecord;
using testing::PointStream;
using testing::RawPoint;
using testing::RecordLayout;

// Compares the four fields that a decoded point carries: x, y, pressure and time.
bool Same(const BiometricPoint& a, const BiometricPoint& b) {
  return a.x == b.x && a.y == b.y && a.p == b.p && a.t == b.t;
}

::testing::AssertionResult PointsAre(const std::vector<BiometricPoint>& got,
                                     const std::vector<BiometricPoint>& expected) {
  // Reports only the size, or the first point that differs, to keep failure output short.
  if (got.size() != expected.size()) return ::testing::AssertionFailure() << "size " << got.size();
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (!Same(got[i], expected[i]))
      return ::testing::AssertionFailure()
             << "point " << i << " is (" << got[i].x << ", " << got[i].y << ", " << got[i].p << ", "
             << got[i].t << ")";
  }
  return ::testing::AssertionSuccess();
}

TEST(DecodePoints, FormatEightTakesTimeFromTheIntervalAndFixesTheHeaderWord) {
  RecordLayout layout;
  layout.format = 8;
  layout.pointCount = 3;
  layout.sampleInterval = 5;
  Bytes record =
      MakeRecord(layout, PointStream(8, {{10, 20, 0, 0}, {11, 21, 0, 0}, {-12, 22, 0, 0}}));
  CRawData target;
  // The status is preset to a nonzero value so the test sees DecodePoints set kOk.
  Status result = 1;
  auto points = DecodePoints(target, record, result);
  ASSERT_EQ(result, kOk);
  ASSERT_TRUE(points.has_value());
  // Format 8 ignores stored pressure and time. p is 0 at the stroke start and 1 after it, and t is
  // the index times the interval of 5, giving 0, 5 and 10.
  EXPECT_TRUE(PointsAre(*points, {{10, 20, 0, 0}, {11, 21, 1, 5}, {-12, 22, 1, 10}}));
  // In format 8 the word at offset 26 is zeroed, whereas other formats leave 0x5a5a there, as
  // checked below.
  EXPECT_EQ(ReadU16(record.data() + 26), 0);
  // hwType and the two values are copied from the record header into the caller's target.
  EXPECT_EQ(target.hwType, 11);
  EXPECT_EQ(target.sampleInterval, 5);
  EXPECT_EQ(target.valueC, 9600.0);
  EXPECT_EQ(target.valueD, 6000.0);
  EXPECT_TRUE(target.points.empty());  // the array is the caller's until SetPoints
}

// Two strokes as the signing side writes them: P + B point records, the
// first point of the second stroke among them, then the break entry.
TEST(DecodePoints, BreaksMarkStrokeStartsInEveryFormatWithOrWithoutBlowfish) {
  const std::vector<RawPoint> input = {{100, 200, 30, 1000},
                                       {110, 205, 40, 1010},
                                       {120, 210, 50, 1020},
                                       {300, 220, 60, 1100},
                                       {310, 225, 70, 1110}};
  struct Case {
    std::uint32_t format;
    std::vector<std::int32_t> p;
    std::vector<std::uint32_t> t;
  } cases[] = {
      {8, {0, 1, 1, 0, 1}, {0, 4, 8, 12, 16}},
      {10, {30, 40, 50, 0, 70}, {1000, 1010, 1020, 1100, 1110}},
      {7, {30, 40, 50, 0, 70}, {0, 4, 8, 12, 16}},
  };
  // Break index 3 makes the fourth point a stroke start with p 0 in every format. Formats 7 and 8
  // take time as the index times the interval of 4 (0, 4, 8, 12, 16), while format 10 keeps the
  // stored times.
  for (const Case& c : cases) {
    for (bool blowfish : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "format " << c.format << " blowfish " << blowfish);
      RecordLayout layout;
      layout.format = c.format;
      layout.flags = FLAG_DEFLATED | (blowfish ? FLAG_BLOWFISH : 0);
      layout.sampleInterval = 4;
      layout.pointCount = 4;
      layout.breakCount = 1;
      Bytes record = MakeRecord(layout, PointStream(c.format, input, {3}));
      CRawData target;
      Status result;
      auto points = DecodePoints(target, record, result);
      ASSERT_EQ(result, kOk);
      ASSERT_TRUE(points.has_value());
      // 8 x (3B + 2P) bytes: five records and half a spare one.
      ASSERT_EQ(points->size(), 5u);
      for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ((*points)[i].x, input[i].x);
        EXPECT_EQ((*points)[i].y, input[i].y);
        EXPECT_EQ((*points)[i].p, c.p[i]) << i;
        EXPECT_EQ((*points)[i].t, c.t[i]) << i;
      }
      EXPECT_EQ(ReadU16(record.data() + 26), c.format == 8 ? 0 : 0x5a5a);
    }
  }
}

TEST(DecodePoints, BreakEntryOverridesStoredPressure) {
  RecordLayout layout;
  layout.pointCount = 3;
  layout.breakCount = 2;
  // The second and third breaks name records that exist, or do not.
  const std::vector<RawPoint> input = {
      {1, 1, 9, 0}, {2, 2, 9, 1}, {3, 3, 9, 2}, {4, 4, 9, 3}, {5, 5, 9, 4}};
  // The stream is format 10, and pressure 9 is stored for every record. Break 2 forces that
  // point's p to 0, and break 5 lies past the five records written.
  Bytes record = MakeRecord(layout, PointStream(10, input, {2, 5}));
  CRawData target;
  Status result;
  auto points = DecodePoints(target, record, result);
  ASSERT_TRUE(points.has_value());
  ASSERT_EQ(points->size(), 6u);  // (3 x 2 + 2 x 3) / 2
  EXPECT_EQ((*points)[2].p, 0);
  for (std::size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ((*points)[i].p, 9) << i;
  EXPECT_TRUE(Same((*points)[5], {}));  // spare room stays zero
}

TEST(DecodePoints, OtherLayoutsStayInsideTheStreamAndTheOutput) {
  struct Case {
    const char* name;
    std::uint32_t format;
    std::vector<RawPoint> records;
    std::vector<std::uint32_t> breaks;
    std::int16_t pointCount;
    std::int16_t breakCount;
    std::vector<std::int32_t> xs;  // expected x and p of every output point
    std::vector<std::int32_t> ps;
  } cases[] = {
      // Indexes past the decoded records, however large, are ignored.
      {"wild break indexes",
       10,
       {{1, 1, 5, 0}, {2, 2, 5, 1}, {3, 3, 5, 2}, {4, 4, 5, 3}},
       {4, 0xffffffffu},
       2,
       2,
       {1, 2, 3, 4, 0},
       {5, 5, 5, 5, 0}},
      // Points then breaks, no records of their own: exactly 8 x (P + B)
      // bytes, so only P records are read and the entry follows them.
      {"format 8, breaks right after the points",
       8,
       {{1, 1, 0, 0}, {2, 2, 0, 0}},
       {1},
       2,
       1,
       {1, 2, 0},
       {0, 0, 0}},
      // The same layout in format 10 is longer than 8 x (P + B), so it is
      // read as P + B records; the last one is not in the stream and the
      // entry behind it is lost.
      {"format 10, breaks right after the points",
       10,
       {{1, 1, 5, 0}, {2, 2, 5, 1}, {3, 3, 5, 2}},
       {1},
       3,
       1,
       {1, 2, 3, 0},
       {5, 5, 5, 0}},
  };
  // Each case builds its record from the table and compares x and p of every output point, with
  // zeros marking slots the stream could not fill.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordLayout layout;
    layout.format = c.format;
    layout.pointCount = c.pointCount;
    layout.breakCount = c.breakCount;
    Bytes record = MakeRecord(layout, PointStream(c.format, c.records, c.breaks));
    CRawData target;
    Status result;
    auto points = DecodePoints(target, record, result);
    ASSERT_EQ(result, kOk);
    ASSERT_TRUE(points.has_value());
    ASSERT_EQ(points->size(), c.xs.size());
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_EQ((*points)[i].x, c.xs[i]) << i;
      EXPECT_EQ((*points)[i].p, c.ps[i]) << i;
    }
  }
}

// Starts from a valid format-10 record of three points and changes one thing in each case.
TEST(DecodePoints, RefusesWhatItCannotDecode) {
  const Bytes stream = PointStream(10, {{1, 1, 5, 0}, {2, 2, 5, 1}, {3, 3, 5, 2}});
  RecordLayout good;
  good.pointCount = 3;
  const Bytes deflated = testing::Deflate(stream);

  auto with = [&](auto change) {
    RecordLayout layout = good;
    change(layout);
    return MakeRecord(layout, stream);
  };
  // Half of a deflated stream is stored raw, so inflating starts but runs out.
  Bytes truncated = MakeRecord(good, ByteSpan(deflated).first(deflated.size() / 2), /*raw=*/true);
  // The undeflated stream is stored raw under a header that claims deflate.
  Bytes notZlib = MakeRecord(good, stream, /*raw=*/true);
  Bytes emptyBlowfish = with([](RecordLayout& s) { s.flags |= FLAG_BLOWFISH; });
  // The record is cut back to the header alone, so nothing is left to decipher.
  emptyBlowfish.resize(kRecordHeaderSize);
  // Identical points deflate far better than 20:1; the output is cut there.
  RecordLayout repetitive = good;
  repetitive.pointCount = 3000;
  Bytes tooRepetitive =
      MakeRecord(repetitive, PointStream(10, std::vector<RawPoint>(3000, {7, 7, 7, 7})));

  struct Case {
    const char* name;
    Bytes record;
    bool headerCopied;  // the stream inflated before the refusal
  } cases[] = {
      {"shorter than a header", Bytes(27, 0), false},
      {"not deflated", with([](RecordLayout& s) { s.flags = 0; }), false},
      {"Blowfish without payload", emptyBlowfish, false},
      {"negative point count", with([](RecordLayout& s) { s.pointCount = -1; }), true},
      {"negative break count", with([](RecordLayout& s) { s.breakCount = -3; }), true},
      {"more points than the stream holds", with([](RecordLayout& s) { s.pointCount = 4; }), true},
      {"more breaks than the stream holds", with([](RecordLayout& s) { s.breakCount = 1; }), true},
      {"huge counts", with([](RecordLayout& s) { s.pointCount = s.breakCount = 32767; }), true},
      {"truncated stream", truncated, true},
      {"payload is no zlib stream", notZlib, true},
      {"inflates beyond twenty times its size", tooRepetitive, true},
  };
  // headerCopied separates refusals made before the header reaches target, which show hwType 6 and
  // valueC 2150, from later ones, which carry the header's 11 and 9600.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRawData target;
    Status result = kOk;
    auto points = DecodePoints(target, c.record, result);
    EXPECT_FALSE(points.has_value());
    EXPECT_EQ(result, kFail);
    EXPECT_EQ(target.hwType, c.headerCopied ? 11 : 6);
    EXPECT_EQ(target.valueC, c.headerCopied ? 9600.0 : 2150.0);
  }
}

TEST(DecodePoints, CiphertextCutMidBlockIsPaddedNotOverrun) {
  RecordLayout layout;
  layout.flags = FLAG_DEFLATED | FLAG_BLOWFISH;
  layout.pointCount = 40;
  std::vector<RawPoint> input;
  for (int i = 0; i < 40; ++i) input.push_back({i + 1, 2 * i + 1, 100 + i, 10u * i});
  const Bytes whole = MakeRecord(layout, PointStream(10, input));
  // Blowfish works on 8-byte blocks, so cuts of 1 to 12 bytes produce every possible partial final
  // block, including cuts that reach into the block before it.
  for (std::size_t cut = 1; cut <= 12; ++cut) {
    // The garbled last block may still inflate to something (bad data ends
    // the inflate quietly), but never to more than the header asked for.
    Bytes record(whole.begin(), whole.end() - cut);
    CRawData target;
    Status result;
    auto points = DecodePoints(target, record, result);
    // Either outcome is accepted, but a success must still yield exactly the 40 points the header
    // asks for.
    if (points) {
      EXPECT_EQ(result, kOk);
      EXPECT_EQ(points->size(), input.size());
    } else {
      EXPECT_EQ(result, kFail);
    }
  }
}

TEST(DecodeRecord, RunsTheWholeWayAndLeavesTheRecordAlone) {
  RecordLayout layout;
  layout.format = 8;
  layout.flags = FLAG_DEFLATED | FLAG_BLOWFISH;
  layout.pointCount = 3;
  layout.sampleInterval = 5;
  const Bytes record =
      MakeRecord(layout, PointStream(8, {{10, 20, 0, 0}, {13, 24, 0, 0}, {16, 28, 0, 0}}));
  // record is const, so DecodeRecord must decode a copy, and the header word stays 0x5a5a below.
  DecodedRecord decoded = DecodeRecord(record);
  ASSERT_EQ(decoded.status, kOk);
  EXPECT_EQ(decoded.data.hwType, 11);
  // The pen-up and pen-down counts together cover all three points, and duration 10 is the last
  // point's time, 2 × 5.
  EXPECT_EQ(decoded.data.penUpCount + decoded.data.penDownCount, 3);
  EXPECT_EQ(decoded.data.duration, 10u);
  std::int32_t x, p;
  std::uint32_t t;
  // Passing nullptr for y checks that GetPoint accepts fields the caller does not want.
  ASSERT_TRUE(decoded.data.GetPoint(2, &x, nullptr, &p, &t));
  EXPECT_EQ(x, 16);
  EXPECT_EQ(p, 1);
  EXPECT_EQ(t, 10u);
  EXPECT_EQ(ReadU16(record.data() + 26), 0x5a5a);

  // Without FLAG_DEFLATED the record is refused, and no points are left behind.
  layout.flags = 0;
  decoded = DecodeRecord(MakeRecord(layout, PointStream(8, {{10, 20, 0, 0}})));
  EXPECT_EQ(decoded.status, kFail);
  EXPECT_TRUE(decoded.data.points.empty());
}

// A session with its own point key needs it for its records, and a session
// without one reads the built-in key's records, whichever overload decodes.
TEST(DecodeRecord, DeciphersWithTheSessionsPointKeyElseTheBuiltInOne) {
  std::vector<std::string> problems;
  // A point key of 112 '7' characters, read from an INI section, gives the session its own key;
  // builtIn is default-constructed.
  const FormatKeySettings session = FormatKeySettings::FromIni(
      IniFile::Parse("[FormatKeys]\nPointKey=" + std::string(112, '7') + "\n"), problems);
  ASSERT_TRUE(problems.empty());
  const FormatKeySettings builtIn;
  // A given session's settings are used as they are, not replaced by the built-in ones.
  EXPECT_EQ(&PointKeysOrBuiltIn(&session), &session);

  RecordSpec spec;
  spec.blowfish = true;
  spec.strokes = {{{10, 20, 5, 0}, {30, 40, 6, 4}}, {{50, 60, 7, 8}}};
  RecordSpec plainSpec = spec;
  plainSpec.blowfish = false;
  // The unenciphered record gives the reference points that deciphered records must match.
  const DecodedRecord plain = DecodeRecord(EncodeRecord(plainSpec, builtIn));
  ASSERT_EQ(plain.status, kOk);
  struct Case {
    const char* what;
    const FormatKeySettings& enciphered;
    const FormatKeySettings* given;
    bool decodes;
  };
  // Only matching keys decode. nullptr selects the built-in key, so a session's record needs that
  // session's settings.
  const Case cases[] = {
      {"session's record, session's keys", session, &session, true},
      {"session's record, built-in keys", session, nullptr, false},
      {"built-in record, built-in keys", builtIn, nullptr, true},
      {"built-in record, session's keys", builtIn, &session, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes record = EncodeRecord(spec, c.enciphered);
    DecodedRecord decoded = DecodeRecord(record, c.given);
    EXPECT_EQ(decoded.status == kOk, c.decodes);
    if (c.decodes) {
      EXPECT_TRUE(PointsAre(decoded.data.points, plain.data.points));
    }
    // DecodePoints rewrites its record, so it gets a copy, and both overloads must agree with the
    // table.
    Bytes copy = record;
    CRawData target;
    Status status = kOk;
    EXPECT_EQ(DecodePoints(target, copy, status, c.given).has_value(), c.decodes);
  }
}

}  // namespace
}  // namespace kv

#include <gtest/gtest.h>

#include "biometric/biometric_record.h"
#include "biometric/record_fixture.h"

namespace kv {
namespace {

TEST(RecordHeader, FieldsAreLittleEndianAtTheirOffsets) {
  testing::RecordLayout layout;
  layout.format = 0x0000010a;
  layout.hwType = -2;
  layout.flags = FLAG_DEFLATED | FLAG_BLOWFISH;
  layout.values[0] = -1000;
  layout.values[3] = 0x1234;
  layout.sampleInterval = 7;
  layout.breakCount = 3;
  layout.pointCount = 300;
  const Bytes record = testing::MakeRecord(layout, Bytes{}, /*raw=*/true);
  ASSERT_EQ(record.size(), kRecordHeaderSize);

  auto h = ParseRecordHeader(record);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->format, 0x10au);
  EXPECT_EQ(h->secondWord, 0x01020304u);
  EXPECT_EQ(h->hwType, -2);
  EXPECT_EQ(h->flags, FLAG_DEFLATED | FLAG_BLOWFISH);
  EXPECT_EQ(h->valueA, -1000);
  EXPECT_EQ(h->valueD, 0x1234);
  EXPECT_EQ(h->sampleInterval, 7);
  EXPECT_EQ(h->breakCount, 3);
  EXPECT_EQ(h->pointCount, 300);
  EXPECT_EQ(h->format8Word, 0x5a5a);
  EXPECT_FALSE(ParseRecordHeader(ByteSpan(record).first(27)).has_value());
}

TEST(RecordHeader, RawReadersCheckSizesBeforeReading) {
  Bytes record(40);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i);
  RecordFirstWords first;
  RecordHeaderWords words;
  struct Case {
    std::size_t size;
    int firstWords;
    int headerWords;
  } cases[] = {{0, -2, -2}, {8, -3, -3}, {9, 1, -3}, {30, 1, -3}, {31, 1, 1}};
  for (const Case& c : cases) {
    ByteSpan span = ByteSpan(record).first(c.size);
    EXPECT_EQ(ReadRecordFirstWords(span, &first), c.firstWords) << c.size;
    EXPECT_EQ(ReadRecordHeaderWords(span, &words), c.headerWords) << c.size;
  }
  EXPECT_EQ(ReadRecordFirstWords(record, nullptr), -4);
  EXPECT_EQ(ReadRecordHeaderWords(record, nullptr), -4);

  ASSERT_EQ(ReadRecordFirstWords(record, &first), 1);
  EXPECT_EQ(first.format, 0x03020100u);
  EXPECT_EQ(first.second, 0x07060504u);
  ASSERT_EQ(ReadRecordHeaderWords(record, &words), 1);
  EXPECT_EQ(words.words[0], 0x0b0a0908u);
  EXPECT_EQ(words.words[4], 0x1b1a1918u);
  EXPECT_EQ(words.tail, 0x1d1c);
}

TEST(RecordHeader, PayloadReadersAndTheirCodes) {
  const Bytes empty;
  const Bytes short31(31, 0x41);
  Bytes record(40);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i);
  const Bytes hexText = ToBytes("000102030405060708090a0b0c0d0e0f");  // 32 hex digits

  Bytes out = {9, 9};
  EXPECT_EQ(ReadRecordPayload(nullptr, &out), -61);
  EXPECT_TRUE(out.empty());
  out = {9};
  EXPECT_EQ(ReadRecordPayload(&empty, &out), -62);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ReadRecordPayload(&short31, &out), -63);
  EXPECT_EQ(ReadRecordPayload(&record, nullptr), -64);
  ASSERT_EQ(ReadRecordPayload(&record, &out), 1);
  EXPECT_EQ(out, Bytes(record.begin() + 28, record.end()));

  EXPECT_EQ(ReadRecordPayloadHex(nullptr, &out), -61);
  EXPECT_EQ(ReadRecordPayloadHex(&short31, &out), -63);
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(ReadRecordPayloadHex(&hexText, &out), 1);
  EXPECT_EQ(out, Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  // Binary bytes are not hex text: the whole record comes back unchanged.
  ASSERT_EQ(ReadRecordPayloadHex(&record, &out), 1);
  EXPECT_EQ(out, record);
}

}  // namespace
}  // namespace kv

/*
 * Builds a record that is only a header, using the fixture's MakeRecord with raw set, and checks
 * that ParseRecordHeader reads back every value written at the fixture's offsets, signed fields
 * included, and refuses input one byte too short.
 */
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
  // With raw set and an empty stream, nothing is deflated or enciphered whatever the flags say, so
  // the record is exactly the header.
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
  // format8Word is never set above, so the layout's default comes back.
  EXPECT_EQ(h->format8Word, 0x5a5a);
  // 27 bytes cannot hold the last field, which the fixture writes at offset 26, so parsing must
  // yield nothing.
  EXPECT_FALSE(ParseRecordHeader(ByteSpan(record).first(27)).has_value());
}

}  // namespace
}  // namespace kv

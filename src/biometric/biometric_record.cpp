/*
 * Reads the fixed header fields at their record_offset positions, refusing a record shorter than
 * kRecordHeaderSize so that every read stays inside it.
 */
#include "biometric/biometric_record.h"

namespace kv {

std::optional<BiometricRecordHeader> ParseRecordHeader(ByteSpan record) {
  if (record.size() < kRecordHeaderSize) return std::nullopt;
  const std::uint8_t* p = record.data();
  namespace o = record_offset;
  BiometricRecordHeader h;
  h.format = ReadU32(p + o::kFormat);
  h.secondWord = ReadU32(p + o::kSecondWord);
  h.hwType = ReadI16(p + o::kHwType);
  h.flags = ReadU16(p + o::kFlags);
  h.valueA = ReadI16(p + o::kValueA);
  // B, C and D sit 2, 4 and 6 bytes after A, at offsets 14, 16 and 18.
  h.valueB = ReadI16(p + o::kValueA + 2);
  h.valueC = ReadI16(p + o::kValueA + 4);
  h.valueD = ReadI16(p + o::kValueA + 6);
  h.sampleInterval = ReadI16(p + o::kSampleInterval);
  h.breakCount = ReadI16(p + o::kBreakCount);
  h.pointCount = ReadI16(p + o::kPointCount);
  h.format8Word = ReadI16(p + o::kFormat8Word);
  return h;
}

}  // namespace kv

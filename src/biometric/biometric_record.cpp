#include "biometric/biometric_record.h"

#include "pdfscan/hex_to_bytes.h"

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
  h.valueB = ReadI16(p + o::kValueA + 2);
  h.valueC = ReadI16(p + o::kValueA + 4);
  h.valueD = ReadI16(p + o::kValueA + 6);
  h.sampleInterval = ReadI16(p + o::kSampleInterval);
  h.breakCount = ReadI16(p + o::kBreakCount);
  h.pointCount = ReadI16(p + o::kPointCount);
  h.format8Word = ReadI16(p + o::kFormat8Word);
  return h;
}

int ReadRecordFirstWords(ByteSpan record, RecordFirstWords* out) {
  if (record.empty()) return -2;
  if (record.size() <= 8) return -3;
  if (out == nullptr) return -4;
  out->format = ReadU32(record.data());
  out->second = ReadU32(record.data() + 4);
  return 1;
}

int ReadRecordHeaderWords(ByteSpan record, RecordHeaderWords* out) {
  if (record.empty()) return -2;
  if (record.size() <= 30) return -3;
  if (out == nullptr) return -4;
  for (int i = 0; i < 5; ++i) out->words[i] = ReadU32(record.data() + 8 + 4 * i);
  out->tail = ReadU16(record.data() + 28);
  return 1;
}

namespace {

int CheckPayloadArguments(const Bytes* record, Bytes* out) {
  if (out != nullptr) out->clear();
  if (record == nullptr) return -61;
  if (record->empty()) return -62;
  if (record->size() < 32) return -63;
  if (out == nullptr) return -64;
  return 1;
}

}  // namespace

int ReadRecordPayload(const Bytes* record, Bytes* out) {
  int check = CheckPayloadArguments(record, out);
  if (check != 1) return check;
  out->assign(record->begin() + kRecordHeaderSize, record->end());
  return 1;
}

int ReadRecordPayloadHex(const Bytes* record, Bytes* out) {
  int check = CheckPayloadArguments(record, out);
  if (check != 1) return check;
  Bytes converted = HexToBytes(*record);
  if (converted.empty()) return -65;
  *out = std::move(converted);
  return 1;
}

}  // namespace kv

#pragma once
// Hand-built biometric records for the decoder tests: a header, a point
// stream in one of the three formats, deflated with zlib's own compress() and
// optionally enciphered with the point key.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "base/bytes.h"
#include "biometric/biometric_record.h"
#include "crypto/blowfish.h"
#include "crypto/format_keys.h"

namespace kv::testing {

inline Bytes Deflate(ByteSpan data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  if (compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK) return {};
  out.resize(size);
  return out;
}

// Pads with zeros to whole blocks and enciphers, as the signing side does.
inline Bytes EncipherWithPointKey(Bytes data) {
  data.resize((data.size() + 7) / 8 * 8, 0);
  SecretBytes key = BuiltInFormatKey(FormatKey::Point);
  BlowfishEncryptEcb(key.data(), key.size(), data.data(), data.size(), data.data());
  return data;
}

struct RawPoint {
  std::int32_t x, y, p;
  std::uint32_t t;
};

// Point records of `format` (8: x y; 10: x y p t; else: x y p) followed by
// break entries (index, zero).
inline Bytes PointStream(std::uint32_t format, const std::vector<RawPoint>& points,
                         const std::vector<std::uint32_t>& breaks = {}) {
  Bytes out;
  auto put = [&out](std::uint32_t v) {
    std::uint8_t b[4];
    WriteU32(b, v);
    out.insert(out.end(), b, b + 4);
  };
  for (const RawPoint& q : points) {
    put(static_cast<std::uint32_t>(q.x));
    put(static_cast<std::uint32_t>(q.y));
    if (format != 8) put(static_cast<std::uint32_t>(q.p));
    if (format == 10) put(q.t);
  }
  for (std::uint32_t b : breaks) {
    put(b);
    put(0);
  }
  return out;
}

struct RecordLayout {
  std::uint32_t format = 10;
  std::int16_t hwType = 11;
  std::uint16_t flags = FLAG_DEFLATED;
  std::int16_t values[4] = {2540, 2540, 9600, 6000};
  std::int16_t sampleInterval = 5;
  std::int16_t breakCount = 0;
  std::int16_t pointCount = 0;
  std::int16_t format8Word = 0x5a5a;
};

// Header plus payload; `stream` is deflated and enciphered as the flags say
// unless `raw` is set, in which case it is used as the payload as it is.
inline Bytes MakeRecord(const RecordLayout& layout, ByteSpan stream, bool raw = false) {
  Bytes record(kRecordHeaderSize, 0);
  std::uint8_t* h = record.data();
  WriteU32(h + 0, layout.format);
  WriteU32(h + 4, 0x01020304);
  WriteU16(h + 8, static_cast<std::uint16_t>(layout.hwType));
  WriteU16(h + 10, layout.flags);
  for (int i = 0; i < 4; ++i)
    WriteU16(h + 12 + 2 * i, static_cast<std::uint16_t>(layout.values[i]));
  WriteU16(h + 20, static_cast<std::uint16_t>(layout.sampleInterval));
  WriteU16(h + 22, static_cast<std::uint16_t>(layout.breakCount));
  WriteU16(h + 24, static_cast<std::uint16_t>(layout.pointCount));
  WriteU16(h + 26, static_cast<std::uint16_t>(layout.format8Word));
  Bytes payload(stream.begin(), stream.end());
  if (!raw) {
    if (layout.flags & FLAG_DEFLATED) payload = Deflate(payload);
    if (layout.flags & FLAG_BLOWFISH) payload = EncipherWithPointKey(payload);
  }
  record.insert(record.end(), payload.begin(), payload.end());
  return record;
}

}  // namespace kv::testing

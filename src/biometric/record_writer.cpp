/*
 * Builds biometric records from a list of strokes. EncodePointStream writes each point as 32-bit
 * fields, then the break entries. EncodePayload deflates that stream and, if asked, pads it and
 * enciphers it with the point key. EncodeHeader derives its point and break counts from the same
 * strokes, so both parts agree. EncodeRecord checks the point limit, then joins header and
 * payload.
 */
#include "biometric/record_writer.h"

#include <zlib.h>

#include "biometric/biometric_record.h"

#include "crypto/blowfish.h"
#include "crypto/format_keys.h"

namespace kv {
namespace {

void PutU32(Bytes& out, std::uint32_t v) {
  std::uint8_t b[4];
  WriteU32(b, v);
  out.insert(out.end(), b, b + 4);
}

// Compresses at the highest level and gives an empty buffer when compress2 fails.
Bytes Deflate(ByteSpan in) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

}  // namespace

std::size_t TotalPoints(const RecordSpec& spec) {
  std::size_t n = 0;
  for (const Stroke& s : spec.strokes) n += s.size();
  return n;
}

std::size_t BreakCount(const RecordSpec& spec) {
  std::size_t strokes = 0;
  // Only non-empty strokes count: strokes of 5, 0 and 3 points give one break.
  for (const Stroke& s : spec.strokes) strokes += s.empty() ? 0 : 1;
  return strokes > 0 ? strokes - 1 : 0;
}

Bytes EncodePointStream(const RecordSpec& spec) {
  Bytes out;
  std::vector<std::uint32_t> breaks;
  std::uint32_t index = 0;
  bool first = true;
  for (const Stroke& stroke : spec.strokes) {
    if (stroke.empty()) continue;
    // A break holds the running index of its stroke's first point; strokes of 5 and 3 points give
    // one entry with index 5.
    if (!first) breaks.push_back(index);
    first = false;
    for (const PenPoint& pt : stroke) {
      PutU32(out, static_cast<std::uint32_t>(pt.x));
      PutU32(out, static_cast<std::uint32_t>(pt.y));
      // Format 8 writes 8 bytes per point, 10 writes 16 and any other 12, matching the decoder's
      // record sizes.
      if (spec.format != 8) PutU32(out, static_cast<std::uint32_t>(pt.p));
      if (spec.format == 10) PutU32(out, static_cast<std::uint32_t>(pt.t));
      ++index;
    }
  }
  for (std::uint32_t b : breaks) {
    PutU32(out, b);
    PutU32(out, 0);
  }
  return out;
}

Bytes EncodePayload(const RecordSpec& spec, const FormatKeySettings& keys) {
  Bytes payload = EncodePointStream(spec);
  if (spec.deflate) payload = Deflate(payload);
  if (spec.blowfish) {
    // Zero padding to whole 8-byte Blowfish blocks: a 13-byte stream becomes 16.
    payload.resize((payload.size() + 7) / 8 * 8, 0);
    SecretBytes key = keys.Key(FormatKey::Point);
    BlowfishEncryptEcb(key.data(), key.size(), payload.data(), payload.size(), payload.data());
  }
  return payload;
}

Bytes EncodeHeader(const RecordSpec& spec, std::uint16_t extraFlags) {
  std::uint16_t flags = extraFlags;
  if (spec.deflate) flags |= FLAG_DEFLATED;
  if (spec.blowfish) flags |= FLAG_BLOWFISH;
  if (spec.encryptedFlag) flags |= FLAG_ENCRYPTED;
  std::size_t breaks = BreakCount(spec);
  // The stored point count excludes breaks. Strokes of 5 and 3 points total 8, so the header holds
  // 7 points and 1 break.
  std::size_t points = TotalPoints(spec) - breaks;
  Bytes h(kRecordHeaderSize, 0);
  WriteU32(&h[0], spec.format);
  WriteU32(&h[4], spec.secondWord);
  WriteU16(&h[8], static_cast<std::uint16_t>(spec.hwType));
  WriteU16(&h[10], flags);
  WriteU16(&h[12], static_cast<std::uint16_t>(spec.valueA));
  WriteU16(&h[14], static_cast<std::uint16_t>(spec.valueB));
  WriteU16(&h[16], static_cast<std::uint16_t>(spec.valueC));
  WriteU16(&h[18], static_cast<std::uint16_t>(spec.valueD));
  WriteU16(&h[20], static_cast<std::uint16_t>(spec.sampleInterval));
  WriteU16(&h[22], static_cast<std::uint16_t>(breaks));
  WriteU16(&h[24], static_cast<std::uint16_t>(points));
  return h;
}

Bytes EncodeRecord(const RecordSpec& spec, const FormatKeySettings& keys) {
  // Over 0x7fff points would not fit the 16-bit counts, so no record is built.
  if (TotalPoints(spec) > kMaxRecordPoints) return {};
  Bytes record = EncodeHeader(spec, 0);
  Bytes payload = EncodePayload(spec, keys);
  record.insert(record.end(), payload.begin(), payload.end());
  return record;
}

}  // namespace kv

#include "biometric/point_decoder.h"

#include <algorithm>

#include "biometric/biometric_record.h"
#include "crypto/format_ciphers.h"

namespace kv {
namespace {

// Inflated streams may be up to this many times their compressed size.
constexpr std::size_t kInflateFactor = 20;
constexpr std::size_t kBreakEntrySize = 8;

std::size_t PointRecordSize(std::uint32_t format) {
  if (format == 8) return 8;    // x, y
  if (format == 10) return 16;  // x, y, p, t
  return 12;                    // x, y, p
}

// Undoes the Blowfish layer over whole blocks, the tail padded with zeros.
std::optional<Bytes> Decipher(ByteSpan payload, FormatCiphers& ciphers) {
  if (payload.empty()) return std::nullopt;
  const BlowfishDecryptor* cipher = ciphers.Point();
  if (cipher == nullptr) return std::nullopt;
  Bytes plain((payload.size() + 7) / 8 * 8, 0);
  std::copy(payload.begin(), payload.end(), plain.begin());
  cipher->DecryptEcb(plain.data(), plain.size(), plain.data());
  return plain;
}

void CopyHeaderValues(const BiometricRecordHeader& h, CRawData& target) {
  target.hwType = h.hwType;
  target.valueC = h.valueC;
  target.valueD = h.valueD;
  target.sampleInterval = h.sampleInterval;
}

// Reads `count` point records and then the break entries from `stream`.
// Records and entries that lie beyond the stream are not read: their points
// stay at zero, their breaks are lost.
void DecodeStream(ByteSpan stream, std::uint32_t format, std::size_t count, bool withBreakRecords,
                  std::size_t breaks, std::uint32_t interval, std::vector<BiometricPoint>& out) {
  const std::size_t size = PointRecordSize(format);
  for (std::size_t i = 0; i < count && (i + 1) * size <= stream.size(); ++i) {
    const std::uint8_t* r = stream.data() + i * size;
    BiometricPoint& q = out[i];
    q.x = static_cast<std::int32_t>(ReadU32(r));
    q.y = static_cast<std::int32_t>(ReadU32(r + 4));
    const std::uint32_t index = static_cast<std::uint32_t>(i);
    const std::int32_t stored = size > 8 ? static_cast<std::int32_t>(ReadU32(r + 8)) : 1;
    if (format == 8) {
      q.p = i == 0 ? 0 : 1;
      q.t = index * interval;
    } else if (format == 10) {
      q.p = withBreakRecords || i > 0 ? stored : 0;
      q.t = ReadU32(r + 12);
    } else {
      q.p = withBreakRecords ? stored : (i == 0 ? 0 : 1);
      q.t = index * interval;
    }
  }
  const std::size_t base = count * size;
  for (std::size_t k = 0; k < breaks; ++k) {
    const std::size_t at = base + k * kBreakEntrySize;
    if (at + kBreakEntrySize > stream.size()) break;
    const std::uint32_t index = ReadU32(stream.data() + at);
    if (index < count) out[index].p = 0;  // a stroke starts here
  }
}

std::optional<std::vector<BiometricPoint>> Decode(CRawData& target, ByteSpan record,
                                                  std::uint8_t* writableRecord, Status& outResult,
                                                  FormatCiphers* ciphers) {
  outResult = kFail;
  const auto header = ParseRecordHeader(record);
  if (!header) return std::nullopt;

  ByteSpan payload = record.subspan(kRecordHeaderSize);
  Bytes deciphered;
  if (header->flags & FLAG_BLOWFISH) {
    FormatCiphers ownCiphers(PointKeysOrBuiltIn(nullptr));
    auto plain = Decipher(payload, ciphers ? *ciphers : ownCiphers);
    if (!plain) return std::nullopt;
    deciphered = std::move(*plain);
    payload = deciphered;
  }
  if (!(header->flags & FLAG_DEFLATED)) return std::nullopt;

  const std::uint32_t format = header->format;
  const std::size_t recordSize = PointRecordSize(format);
  const std::size_t points = static_cast<std::size_t>(std::max<int>(header->pointCount, 0));
  const std::size_t breaks = static_cast<std::size_t>(std::max<int>(header->breakCount, 0));
  // Nothing past the last byte the counts can ask for is ever read, so the
  // output is capped one byte beyond it; the length test below still sees
  // whether the stream is longer than that.
  const std::size_t readable = recordSize * (points + breaks) + kBreakEntrySize * breaks;
  std::size_t streamLength = std::min(kInflateFactor * payload.size(), readable + 1);
  Bytes stream(streamLength);
  outResult = target.Inflate(payload.data(), payload.size(), stream.data(), streamLength);
  if (outResult != kOk) return std::nullopt;
  stream.resize(streamLength);

  CopyHeaderValues(*header, target);
  if (format == 8 && writableRecord != nullptr)
    WriteU16(writableRecord + record_offset::kFormat8Word, 0);

  // Counts that are negative or describe more points and breaks than the
  // stream holds are refused rather than filled with zeros.
  if (header->pointCount < 0 || header->breakCount < 0 ||
      stream.size() < recordSize * points + kBreakEntrySize * breaks) {
    outResult = kFail;
    return std::nullopt;
  }

  // Layouts that carry the first point of every further stroke as a record
  // of its own are longer than 8 bytes per point and break.
  const bool withBreakRecords = stream.size() > 8 * (points + breaks);
  const std::size_t count = withBreakRecords ? points + breaks : points;
  std::vector<BiometricPoint> out((3 * breaks + 2 * points) / 2);
  DecodeStream(stream, format, count, withBreakRecords, breaks,
               static_cast<std::uint32_t>(static_cast<std::int32_t>(header->sampleInterval)), out);
  return out;
}

}  // namespace

std::optional<std::vector<BiometricPoint>> DecodePoints(CRawData& target,
                                                        std::span<std::uint8_t> record,
                                                        Status& outResult, FormatCiphers* ciphers) {
  return Decode(target, record, record.data(), outResult, ciphers);
}

const FormatKeySettings& PointKeysOrBuiltIn(const FormatKeySettings* sessionKeys) {
  // Without overrides every key is the built-in one; the value never changes.
  static const FormatKeySettings builtIn;
  return sessionKeys != nullptr ? *sessionKeys : builtIn;
}

std::optional<std::vector<BiometricPoint>> DecodePoints(CRawData& target, std::span<std::uint8_t> record,
                                                        Status& outResult, const FormatKeySettings* sessionKeys) {
  FormatCiphers ciphers(PointKeysOrBuiltIn(sessionKeys));
  return DecodePoints(target, record, outResult, &ciphers);
}

DecodedRecord DecodeRecord(ByteSpan record, const FormatKeySettings* sessionKeys) {
  FormatCiphers ciphers(PointKeysOrBuiltIn(sessionKeys));
  return DecodeRecord(record, &ciphers);
}

DecodedRecord DecodeRecord(ByteSpan record, FormatCiphers* ciphers) {
  DecodedRecord decoded;
  auto points = Decode(decoded.data, record, nullptr, decoded.status, ciphers);
  if (!points) {
    if (decoded.status == kOk) decoded.status = kFail;
    return decoded;
  }
  decoded.status = decoded.data.SetPoints(*points);
  return decoded;
}

}  // namespace kv

#pragma once
// Writing a BiometricRecord: the 28-byte little-endian header and the point
// stream (point records, then stroke-break entries), deflated and optionally
// Blowfish-enciphered with the point key. The signing kit writes its
// documents' records with it, and the on-screen pad its captures.
#include <cstdint>
#include <vector>

#include "base/bytes.h"
#include "crypto/format_keys.h"

namespace kv {

struct PenPoint {
  std::int32_t x = 0, y = 0, p = 0, t = 0;
};
using Stroke = std::vector<PenPoint>;

struct RecordSpec {
  std::uint32_t format = 10;  // 8: x,y; 10: x,y,p,t; any other: x,y,p
  std::uint32_t secondWord = 0;
  std::int16_t hwType = 58;
  bool deflate = true;
  bool blowfish = false;
  bool encryptedFlag = false;  // sets FLAG_ENCRYPTED in the header only
  std::int16_t valueA = 1000, valueB = 1000, valueC = 2150, valueD = 1700;
  std::int16_t sampleInterval = 4;
  std::vector<Stroke> strokes;
};

// The most points (breaks included) a record holds: its counts are 16-bit.
inline constexpr std::size_t kMaxRecordPoints = 0x7fff;

// The point stream before deflate and Blowfish: every point of every stroke in
// order, then one break entry (u32 index, u32 0) for the first point of each
// stroke after the first. Empty strokes are skipped.
Bytes EncodePointStream(const RecordSpec& spec);

// The payload as stored behind the header (deflated, then enciphered with
// the point key of `keys`, as the description's switches say).
Bytes EncodePayload(const RecordSpec& spec, const FormatKeySettings& keys);

// Header for the given payload; `extraFlags` is or-ed in (FLAG_ENCRYPTED for
// records whose payload the caller encrypts afterwards).
Bytes EncodeHeader(const RecordSpec& spec, std::uint16_t extraFlags);

// Header plus payload. Returns an empty buffer when the points do not fit the
// header's 16-bit counts.
Bytes EncodeRecord(const RecordSpec& spec, const FormatKeySettings& keys);

// Total points and breaks of the description's strokes.
std::size_t TotalPoints(const RecordSpec& spec);
std::size_t BreakCount(const RecordSpec& spec);

}  // namespace kv

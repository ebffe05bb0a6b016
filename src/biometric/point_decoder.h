#pragma once
// Decoding of the point stream behind a record header: the optional Blowfish
// layer, the zlib stream, the three point formats and the stroke breaks.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "base/status.h"
#include "biometric/raw_data.h"
#include "crypto/format_ciphers.h"

namespace kv {

// Decodes `record` into a new point array (the caller then hands it to
// SetPoints). Once the stream has inflated, the header values go into
// `target`, and a format-8 record gets its word at offset 26 zeroed in place.
// `outResult` is kOk with an array; otherwise nullopt with kFail (no header,
// no deflated stream, Blowfish failure, counts the stream cannot hold) or the
// inflate result (-2). `ciphers`, when given, holds the point key of the
// session's format keys and keeps its key schedule for the command's further
// records; without them the built-in point key deciphers.
std::optional<std::vector<BiometricPoint>> DecodePoints(CRawData& target,
                                                        std::span<std::uint8_t> record,
                                                        Status& outResult,
                                                        FormatCiphers* ciphers = nullptr);

// The keys a point stream is deciphered with: the session's format keys
// where given, else the built-in keys.
const FormatKeySettings& PointKeysOrBuiltIn(const FormatKeySettings* sessionKeys);

// DecodePoints for a single record, with ciphers keyed from
// PointKeysOrBuiltIn(`sessionKeys`).
std::optional<std::vector<BiometricPoint>> DecodePoints(CRawData& target,
                                                        std::span<std::uint8_t> record,
                                                        Status& outResult,
                                                        const FormatKeySettings* sessionKeys);

// DecodePoints then SetPoints, leaving `record` untouched. `data` carries the
// header values as far as decoding got, and the points only when status is kOk.
struct DecodedRecord {
  Status status = kFail;
  CRawData data;
};
DecodedRecord DecodeRecord(ByteSpan record, FormatCiphers* ciphers = nullptr);
// The same for a single record, deciphered with PointKeysOrBuiltIn(`sessionKeys`).
DecodedRecord DecodeRecord(ByteSpan record, const FormatKeySettings* sessionKeys);

}  // namespace kv

#pragma once
// Reads a BiometricRecord back into the kit's record description, with the
// strokes as explicit points: what `signkit inspect` prints, and what
// `signkit record --spec` writes again. The kit's own reader, so that records
// from elsewhere (the reader's on-screen pad) can be checked against a
// second decoder.
#include <optional>
#include <string>

#include "base/bytes.h"
#include "biometric/record_writer.h"

namespace kv::signkit {

// Nothing, with `error` set, when the record is short, its stream does not
// inflate or does not hold the points and break entries its header counts.
// A Blowfish layer is undone with the point key of `keys`.
std::optional<RecordSpec> ReadRecord(ByteSpan record, const FormatKeySettings& keys, std::string* error);

// The description as JSON: format, hwType, values, sampleInterval, flags and
// strokeData (points as [x, y] for format 8, [x, y, p, t] for format 10,
// [x, y, p] otherwise).
std::string RecordDescriptionJson(const RecordSpec& spec);

}  // namespace kv::signkit

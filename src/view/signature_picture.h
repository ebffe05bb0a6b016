#pragma once
// A decoded signature as it is drawn: its usable points, the strokes between
// pen lifts, the pad's extent and how many pressure levels the pad has.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bytes.h"
#include "base/status.h"
#include "biometric/raw_data.h"
#include "crypto/format_ciphers.h"

namespace kv {

// Points [first, last] of the point list. `first` is where the pen came down:
// the break that opens a stroke marks that point as a lift (pressure 0).
struct PictureStroke {
  std::size_t first = 0;
  std::size_t last = 0;
};

struct SignaturePicture {
  std::vector<BiometricPoint> points;   // the usable points; the first reports pressure 0
  std::vector<PictureStroke> strokes;   // only strokes with at least one pen-down point
  double padWidth = 0;                  // the pad's coordinate range (header values C and D)
  double padHeight = 0;
  int pressureLevels = 1;               // 1 for a pad that only knows pen down and up
  int sampleInterval = 0;               // header value, ms
  std::uint32_t duration = 0;           // as CRawData counts it

  bool empty() const { return strokes.empty(); }
};

// Pressure levels of pads that have them: the pad of type 21 has 256,
// the others 1024.
inline constexpr int kPadTypeWith256Levels = 21;

// The picture of points that SetPoints has loaded.
SignaturePicture PictureFromRawData(const CRawData& data);

// Decodes `record` (DecodePoints, SetPoints) into `picture`. kOk when the
// record decoded; otherwise the decoder's status and an empty picture. An
// enciphered point stream is deciphered with the session's format keys where
// given, else the built-in keys.
Status DecodePicture(ByteSpan record, SignaturePicture& picture, const FormatKeySettings* sessionKeys = nullptr);
// The same with the point key of `ciphers`, kept over a command's records.
Status DecodePicture(ByteSpan record, SignaturePicture& picture, FormatCiphers& ciphers);

}  // namespace kv

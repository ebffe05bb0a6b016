#include "view/signature_picture.h"

#include <algorithm>

#include "biometric/point_decoder.h"

namespace kv {
namespace {

bool PenDown(const SignaturePicture& picture, std::size_t index) {
  return index > 0 && picture.points[index].p != 0;
}

// A stroke opens at the first point and at every lift; the lifts that are
// not followed by a pen-down point (hovering, the pen leaving the pad) draw
// nothing and make no stroke.
void SplitStrokes(SignaturePicture& picture) {
  const std::size_t n = picture.points.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t first = i;
    std::size_t last = i;
    while (last + 1 < n && PenDown(picture, last + 1)) ++last;
    if (last > first) picture.strokes.push_back({first, last});
    i = last + 1;
  }
}

int PressureLevels(const SignaturePicture& picture, int hwType) {
  std::int32_t highest = 0;
  for (std::size_t i = 1; i < picture.points.size(); ++i)
    highest = std::max(highest, picture.points[i].p);
  if (highest <= 1) return 1;
  int levels = hwType == kPadTypeWith256Levels ? 256 : 1024;
  return std::max(levels, static_cast<int>(highest));
}

}  // namespace

SignaturePicture PictureFromRawData(const CRawData& data) {
  SignaturePicture picture;
  const std::size_t n = data.UsablePoints();
  picture.points.reserve(n);
  // A point at (0, 0) is no pen position (the loader does not count it
  // either) and is left out; a lift it carried passes to the next point.
  bool liftPending = false;
  for (std::size_t i = 0; i < n; ++i) {
    BiometricPoint q;
    data.GetPoint(i, &q.x, &q.y, &q.p, &q.t);
    if (q.x == 0 && q.y == 0) {
      liftPending = liftPending || q.p == 0;
      continue;
    }
    if (liftPending) q.p = 0;
    liftPending = false;
    picture.points.push_back(q);
  }
  SplitStrokes(picture);
  picture.padWidth = data.valueC;
  picture.padHeight = data.valueD;
  picture.pressureLevels = PressureLevels(picture, data.hwType);
  picture.sampleInterval = data.sampleInterval;
  picture.duration = data.duration;
  return picture;
}

namespace {

Status PictureOf(DecodedRecord decoded, SignaturePicture& picture) {
  picture = decoded.status == kOk ? PictureFromRawData(decoded.data) : SignaturePicture{};
  return decoded.status;
}

}  // namespace

Status DecodePicture(ByteSpan record, SignaturePicture& picture, const FormatKeySettings* sessionKeys) {
  return PictureOf(DecodeRecord(record, sessionKeys), picture);
}

Status DecodePicture(ByteSpan record, SignaturePicture& picture, FormatCiphers& ciphers) {
  return PictureOf(DecodeRecord(record, &ciphers), picture);
}

}  // namespace kv

/*
 * Computes where a signature picture lands in a box and how wide its pen lines are. FitPicture
 * takes the stroke extent and picks one scale from the larger of pad size and extent on each axis.
 * It then centres the extent's middle in the box.
 */
#include "view/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {
namespace {

struct Extent {
  double left = std::numeric_limits<double>::max();
  double top = std::numeric_limits<double>::max();
  double right = std::numeric_limits<double>::lowest();
  double bottom = std::numeric_limits<double>::lowest();
  // An Extent starts inverted, so one that saw no point stays invalid.
  bool valid() const { return left <= right; }
};

// The extent of what is drawn: the points of the strokes, not the hovering.
Extent StrokeExtent(const SignaturePicture& picture) {
  Extent e;
  for (const PictureStroke& s : picture.strokes) {
    for (std::size_t i = s.first; i <= s.last; ++i) {
      const BiometricPoint& q = picture.points[i];
      e.left = std::min(e.left, static_cast<double>(q.x));
      e.right = std::max(e.right, static_cast<double>(q.x));
      e.top = std::min(e.top, static_cast<double>(q.y));
      e.bottom = std::max(e.bottom, static_cast<double>(q.y));
    }
  }
  return e;
}

// A pad size that is zero, negative, NaN or infinite counts as 0, so the stroke extent alone sets
// the span.
double UsableSpan(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

}  // namespace

PictureTransform FitPicture(const SignaturePicture& picture, const CanvasRect& box, double margin) {
  const double boxWidth = std::max(0.0, box.Width() - 2 * margin);
  const double boxHeight = std::max(0.0, box.Height() - 2 * margin);
  Extent e = StrokeExtent(picture);
  if (!e.valid()) e = {0, 0, 0, 0};

  const double spanX = std::max(UsableSpan(picture.padWidth), e.right - e.left);
  const double spanY = std::max(UsableSpan(picture.padHeight), e.bottom - e.top);
  double scale = std::numeric_limits<double>::infinity();
  // The smaller ratio wins, so that both axes fit: a 400x200 usable box and a 2000x500 span give
  // 0.2 and 0.4, so the scale is 0.2.
  if (spanX > 0) scale = std::min(scale, boxWidth / spanX);
  if (spanY > 0) scale = std::min(scale, boxHeight / spanY);
  // When both spans are zero, as for one spot on a pad without a size, the scale stays infinite
  // and is replaced by 1.
  if (!std::isfinite(scale)) scale = 1.0;

  PictureTransform t;
  t.scale = scale;
  const double middleX = (e.left + e.right) / 2;
  const double middleY = (e.top + e.bottom) / 2;
  t.offsetX = (box.left + box.right) / 2 - middleX * scale;
  t.offsetY = (box.top + box.bottom) / 2 - middleY * scale;
  return t;
}

double PenWidth(int pressure, int pressureLevels, double nominalWidth) {
  if (pressureLevels <= 1) return nominalWidth;
  const double share = std::clamp(static_cast<double>(pressure) / pressureLevels, 0.0, 1.0);
  return nominalWidth * (0.25 + 1.5 * share);
}

double NominalPenWidth(const CanvasRect& box) {
  const double side = std::min(box.Width(), box.Height());
  // One pixel per 120 of the shorter side, held to the range 1..8: a 600x250 box gives about 2.08.
  return std::clamp(side / 120.0, 1.0, 8.0);
}

}  // namespace kv

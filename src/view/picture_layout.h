#pragma once
// Where a signature lands in a box: one scale for x and y, so the pad's
// proportions stay, and the signature's middle at the box's middle.
#include "canvas/canvas.h"
#include "view/signature_picture.h"

namespace kv {

struct PictureTransform {
  double scale = 1.0;   // surface pixels per pad unit, the same along x and y
  double offsetX = 0;
  double offsetY = 0;

  CanvasPoint Map(const BiometricPoint& q) const {
    return {offsetX + q.x * scale, offsetY + q.y * scale};
  }
};

// The whole pad fits the box, or the signature's own extent where points lie
// beyond the pad; a signature without extent (one spot) keeps the pad's scale,
// or scale 1 when the pad gives none. `margin` pixels stay free on each side.
PictureTransform FitPicture(const SignaturePicture& picture, const CanvasRect& box, double margin);

// The pixel width of a pen line at `pressure` for a nominal width: the same
// width whatever the pressure on a pad with one level, otherwise from a
// quarter of the nominal width at the lightest touch to 1.75 times it at full
// pressure (the nominal width at half pressure).
double PenWidth(int pressure, int pressureLevels, double nominalWidth);

// A nominal pen width that suits a box: thin in a small control, bolder in a
// large image.
double NominalPenWidth(const CanvasRect& box);

}  // namespace kv

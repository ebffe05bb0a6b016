/*
 * Renders a signature as an image of its own. The size is 1000 pixels wide with a height taken
 * from the pad's proportions. The page is filled white and then gets either the strokes or, when
 * the picture has no stroke, the note. SignatureSvg does all of this on an SVG canvas and returns
 * the document text.
 */
#include "view/signature_image.h"

#include <algorithm>
#include <cmath>

#include "canvas/svg_canvas.h"
#include "view/draw_signature.h"

namespace kv {
namespace {

constexpr int kImageWidth = 1000;
constexpr Colour kPaper{255, 255, 255};

}  // namespace

ImageSize SignatureImageSize(const SignaturePicture& picture) {
  double ratio = picture.padHeight / picture.padWidth;
  if (!std::isfinite(ratio) || ratio <= 0) ratio = 1700.0 / 2150.0;  // the usual pad
  // A zero padWidth makes the ratio infinite or NaN, so the fallback proportion is used. A 2150 by
  // 1700 pad gives 1000 × 1700 / 2150 ≈ 790.7, which rounds to 791. Very flat or very tall pads
  // are clamped to 250 or 1000.
  const int height = static_cast<int>(std::lround(std::clamp(kImageWidth * ratio, 250.0, 1000.0)));
  return {kImageWidth, height};
}

void DrawSignatureImage(Canvas& canvas, const SignaturePicture& picture, ImageSize size,
                        const std::string& note) {
  const CanvasRect page{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
  canvas.FillRect(page, kPaper);
  if (picture.empty())
    DrawNote(canvas, page, note);
  else
    DrawStrokes(canvas, picture, page);
}

std::string SignatureSvg(const SignaturePicture& picture, const std::string& note) {
  const ImageSize size = SignatureImageSize(picture);
  SvgCanvas canvas(size.width, size.height);
  DrawSignatureImage(canvas, picture, size, note);
  return canvas.Document();
}

}  // namespace kv

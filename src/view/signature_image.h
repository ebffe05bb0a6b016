#pragma once
// The signature as a picture of its own, for files and the clipboard: white
// paper in the pad's proportions with the whole signature on it.
#include <string>

#include "canvas/canvas.h"
#include "view/signature_picture.h"

namespace kv {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// 1000 pixels wide, as high as the pad's proportions make it (between 250
// and 1000 pixels).
ImageSize SignatureImageSize(const SignaturePicture& picture);

// Paper and strokes on `canvas`, which is `size` large; `note` stands in the
// middle when the picture has nothing to draw.
void DrawSignatureImage(Canvas& canvas, const SignaturePicture& picture, ImageSize size,
                        const std::string& note);

// The same as a standalone SVG document.
std::string SignatureSvg(const SignaturePicture& picture, const std::string& note);

}  // namespace kv

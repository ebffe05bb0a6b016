#pragma once
// The signature drawn on any surface: the strokes as lines whose width
// follows the pen pressure, the figures beneath it, or a note when there is
// nothing to draw.
#include <cstddef>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "view/signature_picture.h"

namespace kv {

inline constexpr Colour kInkColour{20, 35, 110};
inline constexpr Colour kNoteColour{110, 110, 110};
inline const CanvasFont kDrawingFont{"Sans Serif", 8.0};

// Draws the strokes of `picture` fitted into `box`, up to (not including)
// point `pointLimit`. A pad with one pressure level gets one polyline per
// stroke at the nominal width; otherwise each run of segments of the same
// width is one polyline, a segment taking the width of the pressure at its
// end. Widths are rounded to quarter pixels so that runs form.
void DrawStrokes(Canvas& canvas, const SignaturePicture& picture, const CanvasRect& box,
                 std::size_t pointLimit = static_cast<std::size_t>(-1));

// `lines` as a block of text along the bottom of `box`; returns the part of
// `box` above it.
CanvasRect DrawFigures(Canvas& canvas, const CanvasRect& box, const std::vector<std::string>& lines);

// `text` centred in `box`, for a record that holds nothing to draw.
void DrawNote(Canvas& canvas, const CanvasRect& box, const std::string& text);

}  // namespace kv

#pragma once
// Placing text in a box the way the canvases do it: one line or lines broken
// at blanks, aligned in the box, cut with an ellipsis where it does not fit.
// Each canvas measures with its own font engine; the rules are shared so that
// the screen, the printer and an SVG file break and cut the same way.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"

namespace kv {

inline constexpr std::string_view kEllipsis = "\u2026";

// Width in surface pixels of a text in the font being laid out.
using TextWidth = std::function<double(std::string_view)>;

struct TextLine {
  std::string text;
  double left = 0;  // left edge of the line
  double top = 0;   // top of the line's row
};

// The longest start of `text` (whole characters, trailing blanks dropped) that
// fits into `maxWidth` with an ellipsis after it. `text` itself when it fits
// and `always` is false; with `always` the ellipsis is added in any case.
std::string Elide(std::string_view text, double maxWidth, const TextWidth& width, bool always = false);

// The lines of `text` in `box` with `format`. Word wrap breaks at blanks and
// at line feeds; lines that fall below the box are dropped when the format
// clips or cuts with an ellipsis, and with an ellipsis the last kept line
// ends in one.
std::vector<TextLine> LayoutText(const CanvasRect& box, std::string_view text, const TextFormat& format,
                                 double lineHeight, const TextWidth& width);

}  // namespace kv

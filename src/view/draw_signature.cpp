/*
 * Draws a decoded signature, its figure lines or a fallback note on a Canvas. DrawStrokes fits the
 * picture into the box, leaving a margin sized from the nominal pen width. It then hands each
 * stroke, cut at the point limit, to DrawStroke, which splits it into polylines of equal width.
 */
#include "view/draw_signature.h"

#include <algorithm>
#include <cmath>

#include "view/picture_layout.h"

namespace kv {
namespace {

// Rounds to the nearest quarter pixel with a floor of 0.5: 1.13 becomes 1.25, and 0.1 becomes 0.5.
double QuarterPixels(double width) { return std::max(0.5, std::round(width * 4) / 4); }

void DrawStroke(Canvas& canvas, const SignaturePicture& picture, const PictureTransform& transform,
                std::size_t first, std::size_t last, double nominal) {
  Pen pen{kInkColour, nominal, true, true};
  std::vector<CanvasPoint> run{transform.Map(picture.points[first])};
  if (picture.pressureLevels <= 1) {
    for (std::size_t i = first + 1; i <= last; ++i) run.push_back(transform.Map(picture.points[i]));
    canvas.DrawPolyline(run, pen);
    return;
  }
  for (std::size_t i = first + 1; i <= last; ++i) {
    const double width = QuarterPixels(PenWidth(picture.points[i].p, picture.pressureLevels, nominal));
    // A change of width ends the current polyline. The new run starts at that polyline's last
    // point, so the stroke stays joined.
    if (run.size() > 1 && width != pen.width) {
      canvas.DrawPolyline(run, pen);
      run = {run.back()};
    }
    pen.width = width;
    run.push_back(transform.Map(picture.points[i]));
  }
  canvas.DrawPolyline(run, pen);
}

}  // namespace

void DrawStrokes(Canvas& canvas, const SignaturePicture& picture, const CanvasRect& box,
                 std::size_t pointLimit) {
  const double nominal = NominalPenWidth(box);
  // Room for the widest pen, so round ends at the edge stay whole.
  const double margin = 2 + nominal;
  const PictureTransform transform = FitPicture(picture, box, margin);
  for (const PictureStroke& stroke : picture.strokes) {
    // A stroke whose second point is at or beyond the limit ends the drawing. With a limit of 5, a
    // stroke starting at point 4 stops the loop, while one spanning 2..9 is cut to 2..4.
    if (stroke.first + 1 >= pointLimit) break;  // strokes come in time order
    DrawStroke(canvas, picture, transform, stroke.first, std::min(stroke.last, pointLimit - 1), nominal);
  }
}

CanvasRect DrawFigures(Canvas& canvas, const CanvasRect& box, const std::vector<std::string>& lines) {
  canvas.SetFont(kDrawingFont);
  const double lineHeight = canvas.Measure(kDrawingFont).height;
  const double height = lineHeight * static_cast<double>(lines.size());
  // The text block ends 4 pixels above the box bottom and starts no higher than the box top. In a
  // box whose bottom is 100, three 12-pixel lines start at 60.
  CanvasRect block{box.left + 4, std::max(box.top, box.bottom - height - 4), box.right - 4, box.bottom - 4};
  TextFormat format;
  format.ellipsis = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    CanvasRect line{block.left, block.top + lineHeight * static_cast<double>(i), block.right,
                    block.top + lineHeight * static_cast<double>(i + 1)};
    canvas.DrawText(line, lines[i], kNoteColour, format);
  }
  return {box.left, box.top, box.right, block.top};
}

void DrawNote(Canvas& canvas, const CanvasRect& box, const std::string& text) {
  canvas.SetFont(kDrawingFont);
  TextFormat format;
  format.horizontal = HorizontalAlign::Centre;
  format.vertical = VerticalAlign::Centre;
  format.wordWrap = true;
  canvas.DrawText(box, text, kNoteColour, format);
}

}  // namespace kv

#pragma once
// A canvas that builds a standalone SVG document, without any font engine.
//
// Font metrics are a fixed approximation, the same on every machine:
//   em      = the font's pixel size, or its points at 96 pixels per inch;
//   height  = em x 1.2 rounded (at least 1), the baseline em x 0.95 below the row top;
//   average character width = em x 0.5 rounded (at least 1), and every
//   character of a text counts that width.
// Each text asks to be set in exactly that width (SVG textLength) and is
// anchored on the side it is aligned to, so that a renderer whose font sets
// it wider still keeps that side where the layout put it.
#include <string>
#include <string_view>

#include "base/output_file.h"
#include "canvas/canvas.h"

namespace kv {

class SvgCanvas final : public Canvas {
 public:
  // A document of `width` x `height` pixels, transparent until drawn on.
  SvgCanvas(int width, int height);
  // A document that shows `area` of the drawing (its size, from its top-left corner).
  explicit SvgCanvas(const CanvasRect& area);

  void DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) override;
  void DrawPolyline(std::span<const CanvasPoint> points, const Pen& pen) override;
  void DrawRect(const CanvasRect& rect, const Pen& pen) override;
  void FillRect(const CanvasRect& rect, Colour colour) override;
  void SetFont(const CanvasFont& font) override;
  FontMetrics Measure(const CanvasFont& font) const override;
  void DrawText(const CanvasRect& box, std::string_view text, Colour colour, const TextFormat& format) override;

  static FontMetrics ApproximateMetrics(const CanvasFont& font);
  static double ApproximateTextWidth(const CanvasFont& font, std::string_view text);

  // The whole document as text.
  std::string Document() const;
  // Writes the document into `file` and closes it; false when the file did
  // not open or a write or the close failed.
  bool WriteTo(OutputFile& file) const;
  // The same into `path`, replacing a regular file that stands there.
  bool Save(const std::string& path) const;

 private:
  int width_;
  int height_;
  double originX_ = 0;
  double originY_ = 0;
  CanvasFont font_;
  int clipCount_ = 0;
  std::string body_;
};

}  // namespace kv

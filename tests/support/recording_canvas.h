/*
 * Records each draw call into public vectors, keeping call order within each kind, and measures
 * every font with the same fixed metrics.
 */
#pragma once
// A canvas that keeps every call, for tests that pin what a drawing draws.
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace kv::test {

struct RecordedLine {
  CanvasPoint from;
  CanvasPoint to;
  Pen pen;
};

struct RecordedPolyline {
  std::vector<CanvasPoint> points;
  Pen pen;
};

struct RecordedRect {
  CanvasRect rect;
  Pen pen;           // outline
  Colour fill;       // fill colour when `filled`
  bool filled = false;
};

struct RecordedText {
  CanvasRect box;
  std::string text;
  Colour colour;
  TextFormat format;
  CanvasFont font;
};

class RecordingCanvas : public Canvas {
 public:
  // Every font measures the same here, so tests can compute layouts by hand.
  explicit RecordingCanvas(FontMetrics metrics = {16, 8}) : metrics_(metrics) {}

  void DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) override {
    lines.push_back({from, to, pen});
  }
  void DrawPolyline(std::span<const CanvasPoint> points, const Pen& pen) override {
    // The span is copied because it does not own the points.
    polylines.push_back({{points.begin(), points.end()}, pen});
  }
  void DrawRect(const CanvasRect& rect, const Pen& pen) override {
    rects.push_back({rect, pen, {}, false});
  }
  void FillRect(const CanvasRect& rect, Colour colour) override {
    // Outlines and fills share rects: a fill carries a default pen, while an outline carries a
    // default colour and filled set to false.
    rects.push_back({rect, {}, colour, true});
  }
  void SetFont(const CanvasFont& font) override { currentFont = font; }
  // The font argument is ignored, so layouts follow only the metrics given at construction.
  FontMetrics Measure(const CanvasFont&) const override { return metrics_; }
  void DrawText(const CanvasRect& box, std::string_view text, Colour colour,
                const TextFormat& format) override {
    // Text takes the font from the last SetFont call, or a default CanvasFont before any.
    texts.push_back({box, std::string(text), colour, format, currentFont});
  }

  // currentFont survives Reset, so text drawn afterwards keeps the last font set.
  void Reset() {
    lines.clear();
    polylines.clear();
    rects.clear();
    texts.clear();
  }

  std::vector<RecordedLine> lines;
  std::vector<RecordedPolyline> polylines;
  std::vector<RecordedRect> rects;
  std::vector<RecordedText> texts;
  CanvasFont currentFont;

 private:
  FontMetrics metrics_;
};

}  // namespace kv::test

#pragma once
// A surface to draw on: the screen, a printer page, an image, an SVG file or,
// in tests, a recording. The signature drawing and the graphs draw through it
// only, so the same code serves every surface. Coordinates are the surface's
// pixels (device units on a printer), x to the right, y downwards.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  // From a Windows-style COLORREF, 0x00BBGGRR, as the plot's colours are given.
  static constexpr Colour FromColorRef(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value & 0xff), static_cast<std::uint8_t>((value >> 8) & 0xff),
            static_cast<std::uint8_t>((value >> 16) & 0xff)};
  }
  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

struct CanvasPoint {
  double x = 0;
  double y = 0;
  friend constexpr bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

struct CanvasRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  constexpr double Width() const { return right - left; }
  constexpr double Height() const { return bottom - top; }
  friend constexpr bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

struct Pen {
  Colour colour;
  double width = 1.0;       // in surface pixels
  bool roundCaps = false;   // round ends and joins, as a pen on paper
  bool antialiased = false; // smooth edges; off, a one-pixel line covers whole pixels
};

struct CanvasFont {
  std::string face = "Courier";
  double points = 8.0;
  // Above 0: the size in surface pixels, and `points` is not used. A plot
  // measured on the screen keeps its screen size in pixels on a printer page.
  double pixelSize = 0.0;
  friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

// Height and average character width of a font, in surface pixels.
struct FontMetrics {
  int height = 0;
  int averageCharWidth = 0;
};

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Centre, Bottom };

struct TextFormat {
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wordWrap = false;   // break into lines at blanks
  bool ellipsis = false;   // end with an ellipsis where the text does not fit
  bool clip = true;        // nothing drawn outside the box
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) = 0;
  virtual void DrawPolyline(std::span<const CanvasPoint> points, const Pen& pen) = 0;
  // Outline of `rect` with `pen`.
  virtual void DrawRect(const CanvasRect& rect, const Pen& pen) = 0;
  virtual void FillRect(const CanvasRect& rect, Colour colour) = 0;

  // The font of the next DrawText calls, and its metrics on this surface.
  virtual void SetFont(const CanvasFont& font) = 0;
  virtual FontMetrics Measure(const CanvasFont& font) const = 0;
  // UTF-8 text in `box` with the current font; the background stays.
  virtual void DrawText(const CanvasRect& box, std::string_view text, Colour colour,
                        const TextFormat& format) = 0;
};

}  // namespace kv

/*
 * Builds an SVG document as text. Each drawing call appends one element to body_, and Document
 * wraps body_ in the svg root, whose viewBox starts at the origin given to the constructor. No
 * font engine is used: metrics and widths come from ApproximateMetrics, and text is laid out by
 * the shared LayoutText with those widths. Every number passes through Number, which clamps it to
 * the coordinate limit and prints it without depending on locale, and all text put into markup
 * passes through XmlText. Calls given non-finite coordinates append nothing.
 */
#include "canvas/svg_canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/utf.h"
#include "canvas/text_layout.h"

namespace kv {
namespace {

// CSS pixels per typographic point, 96 per inch over 72 per inch: 12 pt is 16 px.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// Beyond this a coordinate says nothing on any page; it also keeps numbers short.
constexpr double kCoordinateLimit = 1e7;

// Pixel size wins over points. A size that is zero, negative or not finite gives 0, which makes
// DrawText write nothing, and larger sizes are capped at the coordinate limit.
double EmPixels(const CanvasFont& font) {
  double em = font.pixelSize > 0 ? font.pixelSize : font.points * kPixelsPerPoint;
  return std::isfinite(em) && em > 0 ? std::min(em, kCoordinateLimit) : 0.0;
}

bool Finite(double value) { return std::isfinite(value); }

// Locale-independent, at most two decimals, no trailing zeros.
std::string Number(double value) {
  value = std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
  char text[40];
  // to_chars in fixed format with precision 2 ignores the C locale, so the decimal point is always
  // '.': 3.14159 gives "3.14".
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  // Trailing zeros are removed and then a bare point: "2.50" becomes "2.5" and "3.00" becomes "3".
  std::string out(text, result.ptr);
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  // A tiny negative value prints as "-0.00", which trimming leaves as "-0"; it is written as "0".
  return out == "-0" ? "0" : out;
}

std::string HexColour(Colour c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "#";
  // Each channel becomes two lowercase hex digits, high nibble first: red 200 (0xC8) gives "c8".
  for (std::uint8_t part : {c.red, c.green, c.blue}) {
    out += kDigits[part >> 4];
    out += kDigits[part & 15];
  }
  return out;
}

// Text for XML character data or a double-quoted attribute: the markup
// characters escaped, broken UTF-8 replaced, characters that XML forbids dropped.
std::string XmlText(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t c;
    std::size_t length = DecodeUtf8(text, at, c);
    // A length of 0 marks a broken sequence. One byte is consumed and written as U+FFFD, so the
    // loop always moves forward.
    if (length == 0) {
      c = 0xFFFD;
      length = 1;
    }
    at += length;
    // Markup characters are replaced by entities and skip the check below through continue.
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      default: break;
    }
    // Below 0x20 only tab, line feed and carriage return are kept; U+FFFE and U+FFFF are dropped
    // as well.
    bool allowed = c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
    if (allowed) AppendUtf8(out, c);
  }
  return out;
}

// The face for a CSS font list, with a generic family behind it for machines
// that do not have it.
std::string FontFamily(const std::string& face) {
  std::string name;
  for (char c : face) {
    // Quotes, commas, semicolons and backslashes are removed, so the face can neither close its
    // quoted name nor add entries to the CSS list.
    if (c != '\'' && c != '"' && c != ',' && c != ';' && c != '\\') name += c;
  }
  // Faces that begin with "Courier" fall back to monospace, and every other face falls back to
  // sans-serif.
  bool mono = name.rfind("Courier", 0) == 0;
  return "'" + XmlText(name) + "', " + (mono ? "monospace" : "sans-serif");
}

std::string StrokeAttributes(const Pen& pen) {
  std::string out = " fill=\"none\" stroke=\"" + HexColour(pen.colour) + "\" stroke-width=\"" +
                    Number(std::max(0.0, Finite(pen.width) ? pen.width : 0.0)) + "\"";
  if (pen.roundCaps) out += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  if (!pen.antialiased) out += " shape-rendering=\"crispEdges\"";
  return out;
}

// An aliased one-pixel line at integer x fills pixel column x, as on the
// screen; in SVG that is the column's centre.
double StrokeShift(const Pen& pen) { return pen.antialiased ? 0.0 : 0.5; }

}  // namespace

// Sizes below 1 become 1, so the svg root never declares an empty picture.
SvgCanvas::SvgCanvas(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

namespace {
int SideLength(double length) {
  // Rounded up so a fractional area is fully shown: a width of 10.2 gives 11. A length that is not
  // finite gives 1.
  return Finite(length) ? static_cast<int>(std::clamp(std::ceil(length), 1.0, kCoordinateLimit)) : 1;
}
}  // namespace

SvgCanvas::SvgCanvas(const CanvasRect& area) : SvgCanvas(SideLength(area.Width()), SideLength(area.Height())) {
  // A non-finite corner leaves the origin at 0,0, while the size still comes from the area.
  if (Finite(area.left) && Finite(area.top)) {
    originX_ = std::clamp(area.left, -kCoordinateLimit, kCoordinateLimit);
    originY_ = std::clamp(area.top, -kCoordinateLimit, kCoordinateLimit);
  }
}

FontMetrics SvgCanvas::ApproximateMetrics(const CanvasFont& font) {
  double em = EmPixels(font);
  // At 12 px the height is lround(14.4) = 14 and the average width is 6. At 10 pt the em is 13.33
  // px, giving a height of 16 and a width of lround(6.67) = 7.
  return {std::max(1, static_cast<int>(std::lround(em * 1.2))), std::max(1, static_cast<int>(std::lround(em * 0.5)))};
}

double SvgCanvas::ApproximateTextWidth(const CanvasFont& font, std::string_view text) {
  // Every character counts the average width: five characters at 12 px measure 5 × 6 = 30 pixels.
  return static_cast<double>(CharacterCount(text)) * ApproximateMetrics(font).averageCharWidth;
}

void SvgCanvas::DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) {
  if (!Finite(from.x) || !Finite(from.y) || !Finite(to.x) || !Finite(to.y)) return;
  // The shift puts aliased strokes on pixel centres; antialiased strokes stay where they were
  // given.
  double shift = StrokeShift(pen);
  body_ += "<line x1=\"" + Number(from.x + shift) + "\" y1=\"" + Number(from.y + shift) + "\" x2=\"" +
           Number(to.x + shift) + "\" y2=\"" + Number(to.y + shift) + "\"" + StrokeAttributes(pen) + "/>\n";
}

void SvgCanvas::DrawPolyline(std::span<const CanvasPoint> points, const Pen& pen) {
  double shift = StrokeShift(pen);
  std::string list;
  for (const CanvasPoint& p : points) {
    if (!Finite(p.x) || !Finite(p.y)) continue;
    if (!list.empty()) list += ' ';
    list += Number(p.x + shift) + "," + Number(p.y + shift);
  }
  // Skipped points drop out of the list, and when none are left no element is written.
  if (list.empty()) return;
  body_ += "<polyline points=\"" + list + "\"" + StrokeAttributes(pen) + "/>\n";
}

void SvgCanvas::DrawRect(const CanvasRect& rect, const Pen& pen) {
  if (!Finite(rect.left) || !Finite(rect.top) || !Finite(rect.right) || !Finite(rect.bottom)) return;
  double shift = StrokeShift(pen);
  // min and fabs normalise rectangles whose edges are given in reverse. The shift moves only the
  // corner, not the size.
  body_ += "<rect x=\"" + Number(std::min(rect.left, rect.right) + shift) + "\" y=\"" +
           Number(std::min(rect.top, rect.bottom) + shift) + "\" width=\"" + Number(std::fabs(rect.Width())) +
           "\" height=\"" + Number(std::fabs(rect.Height())) + "\"" + StrokeAttributes(pen) + "/>\n";
}

void SvgCanvas::FillRect(const CanvasRect& rect, Colour colour) {
  if (!Finite(rect.left) || !Finite(rect.top) || !Finite(rect.right) || !Finite(rect.bottom)) return;
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  // Fills are not shifted, because their edges lie on the given coordinates. crispEdges asks
  // renderers to keep them sharp.
  body_ += "<rect x=\"" + Number(rect.left) + "\" y=\"" + Number(rect.top) + "\" width=\"" + Number(rect.Width()) +
           "\" height=\"" + Number(rect.Height()) + "\" fill=\"" + HexColour(colour) +
           "\" shape-rendering=\"crispEdges\"/>\n";
}

void SvgCanvas::SetFont(const CanvasFont& font) { font_ = font; }

FontMetrics SvgCanvas::Measure(const CanvasFont& font) const { return ApproximateMetrics(font); }

void SvgCanvas::DrawText(const CanvasRect& box, std::string_view text, Colour colour, const TextFormat& format) {
  if (!Finite(box.left) || !Finite(box.top) || !Finite(box.right) || !Finite(box.bottom)) return;
  double em = EmPixels(font_);
  // em is 0 when the current font has no usable size, and then no text is written.
  if (em <= 0) return;
  FontMetrics metrics = ApproximateMetrics(font_);
  TextWidth width = [this](std::string_view line) { return ApproximateTextWidth(font_, line); };
  std::vector<TextLine> lines = LayoutText(box, text, format, metrics.height, width);

  std::string clip;
  if (format.clip) {
    // Each clipped text gets a fresh id from clipCount_ (clip1, clip2, …), so ids stay unique
    // within one document.
    std::string id = "clip" + std::to_string(++clipCount_);
    body_ += "<clipPath id=\"" + id + "\"><rect x=\"" + Number(box.left) + "\" y=\"" + Number(box.top) +
             "\" width=\"" + Number(std::max(0.0, box.Width())) + "\" height=\"" +
             Number(std::max(0.0, box.Height())) + "\"/></clipPath>\n";
    clip = " clip-path=\"url(#" + id + ")\"";
  }
  for (const TextLine& line : lines) {
    // Empty lines still keep their row in the layout but need no element.
    if (line.text.empty()) continue;
    // Anchored on the side the text is aligned to, so that a renderer that
    // ignores textLength and sets the text wider still keeps that side.
    const double lineWidth = width(line.text);
    double x = line.left;
    const char* anchor = "start";
    if (format.horizontal == HorizontalAlign::Centre) {
      // Centred text is anchored at the middle of its computed width: a left edge of 10 and a
      // width of 40 put x at 30.
      x += lineWidth / 2;
      anchor = "middle";
    } else if (format.horizontal == HorizontalAlign::Right) {
      x += lineWidth;
      anchor = "end";
    }
    // The baseline sits 0.95 em below the row top; at 20 px that is 19 px down. textLength with
    // spacingAndGlyphs asks the renderer to fit the line into the approximate width.
    body_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(line.top + em * 0.95) + "\" text-anchor=\"" + anchor +
             "\" font-family=\"" + FontFamily(font_.face) + "\" font-size=\"" + Number(em) + "\" fill=\"" +
             HexColour(colour) + "\" textLength=\"" + Number(lineWidth) + "\" lengthAdjust=\"spacingAndGlyphs\"" +
             " xml:space=\"preserve\"" + clip + ">" + XmlText(line.text) + "</text>\n";
  }
}

std::string SvgCanvas::Document() const {
  std::string w = std::to_string(width_), h = std::to_string(height_);
  // The viewBox has the same width and height as the document, so one user unit is one pixel and
  // the constructor's area fills the picture.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"" + Number(originX_) + " " + Number(originY_) + " " + w + " " + h + "\">\n" + body_ +
         "</svg>\n";
}

bool SvgCanvas::WriteTo(OutputFile& file) const {
  // A file that did not open returns false before anything is written.
  if (!file.is_open()) return false;
  file.Write(Document());
  return file.Close();
}

bool SvgCanvas::Save(const std::string& path) const {
  OutputFile file(path, OutputFile::Mode::Replace);
  return WriteTo(file);
}

}  // namespace kv

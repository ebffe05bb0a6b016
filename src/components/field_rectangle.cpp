#include "components/field_rectangle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv {
namespace {

// Far beyond any real page, so sums of a few such values cannot overflow.
constexpr double kCoordinateLimit = 1e7;

std::int32_t Truncated(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

std::optional<FieldMark> FieldRectangle(DocumentEngine& engine, std::int32_t field) {
  FieldMark mark;
  // Asking for the page also makes it the one whose rotation and size follow.
  mark.page = engine.FormFieldPage(field);
  if (mark.page < 1) return std::nullopt;

  engine.SetCoordinateOrigin(kOriginTopLeft);
  std::int32_t rotation = engine.PageRotation();
  auto item = [&](std::int32_t i) { return Truncated(engine.FormFieldGeometry(field, i)); };

  if (rotation == 90 || rotation == 270) {
    std::int32_t a = item(kGeometryLeft);
    engine.SetCoordinateOrigin(kOriginBottomLeft);
    std::int32_t b = item(kGeometryTop);
    std::int32_t c = item(kGeometryWidth);
    std::int32_t d = item(kGeometryHeight);
    engine.SetCoordinateOrigin(kOriginTopLeft);
    if (rotation == 90) {
      mark.rect = {b - d, a, b, a + c};
    } else {
      std::int32_t w = Truncated(engine.PageWidth());
      std::int32_t h = Truncated(engine.PageHeight());
      mark.rect = {w - b, h - a - c, w - b + d, h - a};
    }
    return mark;
  }

  std::int32_t x = item(kGeometryLeft);
  std::int32_t y = item(kGeometryTop);
  std::int32_t w = item(kGeometryWidth);
  std::int32_t h = std::abs(item(kGeometryHeight));
  if (rotation == 180) {
    // The plain formula would mark the mirror place on a page turned upside down.
    std::int32_t pw = Truncated(engine.PageWidth());
    std::int32_t ph = Truncated(engine.PageHeight());
    mark.rect = {pw - x - w, ph - y - h, pw - x, ph - y};
  } else {
    mark.rect = {x, y, x + w, y + h};
  }
  return mark;
}

}  // namespace kv

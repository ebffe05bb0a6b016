#include "strokes.h"

#include <algorithm>
#include <cmath>

namespace kv::signkit {

std::vector<Stroke> GenerateStrokes(Rng& rng, const StrokeShape& shape) {
  std::vector<Stroke> out;
  int strokes = std::max(1, shape.strokes);
  int total = std::max(strokes, shape.points);
  std::int32_t w = std::max<std::int32_t>(shape.width, 100), h = std::max<std::int32_t>(shape.height, 100);
  // Keep away from the pad's edges and never touch (0, 0): readers skip that point.
  double lo_x = w * 0.05 + 1, hi_x = w * 0.95, lo_y = h * 0.1 + 1, hi_y = h * 0.9;
  std::int64_t t = 0;
  double x = lo_x + (hi_x - lo_x) * 0.1;
  for (int s = 0; s < strokes; ++s) {
    int n = total / strokes + (s < total % strokes ? 1 : 0);
    Stroke stroke;
    double y = lo_y + (hi_y - lo_y) * (0.3 + 0.4 * rng.Unit());
    x = std::clamp(x + rng.Range(20, 120), lo_x, hi_x);
    double heading = rng.Unit() * 6.283185307;
    double turn = (rng.Unit() - 0.5) * 0.6;
    double speed = 6 + rng.Unit() * 10;
    double phase = rng.Unit() * 3.0;
    for (int i = 0; i < n; ++i) {
      PenPoint pt;
      pt.x = static_cast<std::int32_t>(std::lround(x));
      pt.y = static_cast<std::int32_t>(std::lround(y));
      double u = n > 1 ? static_cast<double>(i) / (n - 1) : 0.5;
      pt.p = static_cast<std::int32_t>(250 + 500 * std::sin(3.14159265 * u) + 120 * std::sin(phase + i * 0.2));
      pt.p = std::clamp(pt.p, 1, 1023);
      pt.t = static_cast<std::int32_t>(t);
      stroke.push_back(pt);
      t += shape.interval;
      turn += (rng.Unit() - 0.5) * 0.15;
      turn = std::clamp(turn, -0.35, 0.35);
      heading += turn;
      double nx = x + speed * std::cos(heading), ny = y + speed * std::sin(heading);
      if (nx < lo_x || nx > hi_x) heading = 3.14159265 - heading;
      if (ny < lo_y || ny > hi_y) heading = -heading;
      x = std::clamp(x + speed * std::cos(heading), lo_x, hi_x);
      y = std::clamp(y + speed * std::sin(heading), lo_y, hi_y);
    }
    out.push_back(std::move(stroke));
    t += rng.Range(60, 300);  // pen lifted between strokes
  }
  return out;
}

}  // namespace kv::signkit

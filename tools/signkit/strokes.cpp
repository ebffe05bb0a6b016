#include "strokes.h"

#include <algorithm>
#include <cmath>

namespace kv::signkit {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// Cursive-like writing: the pen circles while it drifts to the right, with
// radius, speed and slant varying per stroke, so strokes loop and overlap the
// way handwriting does and together cross most of the pad.
std::vector<Stroke> GenerateStrokes(Rng& rng, const StrokeShape& shape) {
  std::vector<Stroke> out;
  int strokes = std::max(1, shape.strokes);
  int total = std::max(strokes, shape.points);
  double w = std::max<std::int32_t>(shape.width, 100), h = std::max<std::int32_t>(shape.height, 100);
  // Keep away from the pad's edges and never touch (0, 0): readers skip that point.
  double loX = w * 0.06 + 1, hiX = w * 0.94, loY = h * 0.12 + 1, hiY = h * 0.88;
  double drift = (hiX - loX) * 0.9 / total;  // per point, so the signature spans the pad
  double x0 = loX;
  std::int64_t t = 0;
  for (int s = 0; s < strokes; ++s) {
    int n = total / strokes + (s < total % strokes ? 1 : 0);
    Stroke stroke;
    double centreY = (loY + hiY) / 2 + (rng.Unit() - 0.5) * (hiY - loY) * 0.2;
    double radius = (hiY - loY) * (0.12 + 0.18 * rng.Unit());
    double omega = kTwoPi / (14 + rng.Unit() * 18);  // one loop every 14..32 points
    double phase = rng.Unit() * kTwoPi;
    double slant = 0.2 + 0.3 * rng.Unit();
    double pressurePhase = rng.Unit() * kTwoPi;
    for (int i = 0; i < n; ++i) {
      double u = n > 1 ? static_cast<double>(i) / (n - 1) : 0.5;
      double r = radius * (0.8 + 0.4 * std::sin(u * 5 + phase));
      double dy = r * std::sin(phase);
      double x = x0 + i * drift + r * std::cos(phase) * 0.6 - dy * slant;
      double y = centreY + dy;
      PenPoint pt;
      pt.x = static_cast<std::int32_t>(std::lround(std::clamp(x, loX, hiX)));
      pt.y = static_cast<std::int32_t>(std::lround(std::clamp(y, loY, hiY)));
      double pressure = 300 + 450 * std::sin(3.14159265 * u) + 120 * std::sin(pressurePhase + i * 0.21);
      pt.p = std::clamp(static_cast<std::int32_t>(pressure), 1, 1023);
      pt.t = static_cast<std::int32_t>(t);
      stroke.push_back(pt);
      t += shape.interval;
      phase += omega * (0.85 + 0.3 * rng.Unit());
    }
    x0 += n * drift + (hiX - loX) * 0.02;
    out.push_back(std::move(stroke));
    t += rng.Range(60, 300);  // pen lifted between strokes
  }
  return out;
}

}  // namespace kv::signkit

#pragma once
// What a plot is asked to show: the curve kind, the ranges and the texts.
#include <string>
#include <string_view>

namespace kv {

// The curve kinds of the graph window; the numbers are the ones the window's
// buttons hand over.
enum GraphKind : int {
  kPressureOverTime = 12,
  kVelocityOverPoints = 13,
  kVelocityOverTime = 14,
  kAccelerationOverPoints = 15,
  kAccelerationOverTime = 16,
  kXOverTime = 17,
  kYOverTime = 18,
};

inline constexpr bool IsGraphKind(int kind) { return kind >= kPressureOverTime && kind <= kYOverTime; }

// The name drawn above the plot area for `kind`; empty for an unknown kind.
inline std::string_view GraphKindName(int kind) {
  switch (kind) {
    case kPressureOverTime: return "Druckverlauf";
    case kVelocityOverPoints:
    case kVelocityOverTime: return "Geschwindigkeit";
    case kAccelerationOverPoints:
    case kAccelerationOverTime: return "Beschleunigung";
    case kXOverTime: return "X-Richtung";
    case kYOverTime: return "Y-Richtung";
    default: return {};
  }
}

struct GraphSettings {
  int kind = 0;
  int mode = 0;  // 0 to 3 are accepted; the graph window passes 0
  double xMin = 0, xMax = 0;
  double yMin = 0, yMax = 0;
  std::string title;
  std::string yText;
  std::string xText;
};

}  // namespace kv

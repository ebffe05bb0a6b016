#pragma once
// The seven curves drawn into a plot. Each sets the plot's ranges for its
// own data, draws the tick labels for them and then the curve; pen lifts show
// as red marker lines. Nothing is drawn without a surface or without points.
#include "graphs/biometric_series.h"
#include "graphs/cgraph.h"

namespace kv {

// Kinds 13 and 14 (over time).
void DrawVelocityCurve(CGraph& plot, Canvas* surface, bool overTime);
// Kinds 15 and 16 (over time).
void DrawAccelerationCurve(CGraph& plot, Canvas* surface, bool overTime);
// Kinds 12 (pressure), 17 (x) and 18 (y), all over time.
void DrawPointValueCurve(CGraph& plot, Canvas* surface, int kind);
// The curve of `kind`; nothing for an unknown kind.
void DrawCurve(CGraph& plot, Canvas* surface, int kind);

double MaxVelocity(const CGraph& plot);
ValueRange AccelerationRange(const CGraph& plot);

// Pressure drawn for a point of a pad without pressure levels (its pen-down points carry 1).
inline constexpr double kBinaryPressureDrawn = 1000.0;
inline constexpr Colour kMarkerColour{255, 0, 0};

}  // namespace kv

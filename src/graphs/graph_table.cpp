/*
 * Holds the table of the seven graph buttons, each with its id, kind, labels, axis texts and file
 * suffix. The lookups by kind or id scan the table and return null when no entry matches.
 * GraphValueRange and MakeGraphSettings turn a kind and the signatures into the GraphSettings that
 * a plot applies.
 */
#include "graphs/graph_table.h"

#include <algorithm>

#include "base/utf.h"

namespace kv {

// Entries run in kind order, but the ids do not: velocity over time is 1022 and acceleration over
// points is 1021.
const std::array<GraphButton, 7> kGraphButtons = {{
    {1019, kPressureOverTime, "Pressure P(t)", "Druckverlauf P(t)", "Zeit(t) in msec", "Druck(p)", "-pressure-t"},
    {1020, kVelocityOverPoints, "Velocity V(pts)", "Geschwindigkeit V(pts)", "Anzahl Punkte(Points)",
     "Geschwin- digkeit (v)", "-velocity-pts"},
    {1022, kVelocityOverTime, "Velocity V(t)", "Geschwindigkeit V(t)", "Zeit(t) in msec", "Geschwin- digkeit (v)",
     "-velocity-t"},
    {1021, kAccelerationOverPoints, "Acceleration A(pts)", "Beschleunigung A(pts)", "Anzahl Punkte(Points)",
     "Beschleu- nigung (a)", "-acceleration-pts"},
    {1023, kAccelerationOverTime, "Acceleration A(t)", "Beschleunigung A(t)", "Zeit(t) in msec",
     "Beschleu- nigung (a)", "-acceleration-t"},
    {1024, kXOverTime, "Motion X(t)", "Bewegung X(t)", "Zeit(t) in msec", "X-Richtung (Points)", "-motion-x-t"},
    {1025, kYOverTime, "Motion Y(t)", "Bewegung Y(t)", "Zeit(t) in msec", "Y-Richtung (Points)", "-motion-y-t"},
}};

const GraphButton* GraphButtonForKind(int kind) {
  for (const GraphButton& b : kGraphButtons)
    if (b.kind == kind) return &b;
  return nullptr;
}

const GraphButton* GraphButtonForId(int id) {
  for (const GraphButton& b : kGraphButtons)
    if (b.id == id) return &b;
  return nullptr;
}

std::string_view GraphButtonLabel(const GraphButton& button, Language language) {
  return language == Language::German ? button.german : button.english;
}

ValueRange GraphValueRange(int kind, int padType, std::span<const CRawData* const> shown) {
  ValueRange range;
  switch (kind) {
    // Pad type 21 has 256 pressure levels; every other pad type gets 1024.
    case kPressureOverTime: range.max = padType == kPadType256Levels ? 256 : 1024; break;
    case kVelocityOverPoints:
    case kVelocityOverTime:
      // The maximum is taken over every shown signature, so both plots share one velocity scale.
      for (const CRawData* data : shown) range.max = std::max(range.max, MaxVelocity(*data));
      break;
    case kAccelerationOverPoints:
    case kAccelerationOverTime:
      // Acceleration widens both ends over all shown signatures, so negative values of either
      // signature stay on the common scale.
      for (const CRawData* data : shown) {
        ValueRange one = AccelerationRange(*data);
        range.min = std::min(range.min, one.min);
        range.max = std::max(range.max, one.max);
      }
      break;
    // Motion and unknown kinds start at a maximum of 1024.
    default: range.max = 1024; break;
  }
  return range;
}

GraphSettings MakeGraphSettings(int kind, std::string_view name, std::string_view fallbackTitle,
                                const CRawData& signature, ValueRange values) {
  GraphSettings settings;
  settings.kind = kind;
  settings.mode = 0;
  // The count is in characters, not bytes, so a 3-character name uses the fallback title however
  // many bytes its UTF-8 text takes.
  settings.title = std::string(CharacterCount(name) >= 4 ? name : fallbackTitle);
  // An unknown kind leaves both axis texts empty.
  if (const GraphButton* button = GraphButtonForKind(kind)) {
    settings.xText = button->xText;
    settings.yText = button->yText;
  }
  settings.xMin = 0;
  // Each count is converted to double before adding, so their sum cannot overflow an integer type.
  settings.xMax = IsOverTime(kind) ? static_cast<double>(signature.duration)
                                   : static_cast<double>(signature.penUpCount) + signature.penDownCount;
  settings.yMin = values.min;
  settings.yMax = values.max;
  return settings;
}

}  // namespace kv

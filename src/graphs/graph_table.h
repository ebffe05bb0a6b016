#pragma once
// The graphs the graph window offers: one button per curve kind with its
// labels, axis texts and value range, shared by the window and by the files
// that the command-line tool writes.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "app/string_table.h"
#include "biometric/raw_data.h"
#include "graphs/biometric_series.h"
#include "graphs/graph_settings.h"

namespace kv {

struct GraphButton {
  int id;
  int kind;
  const char* english;
  const char* german;
  const char* xText;
  const char* yText;
  const char* fileSuffix;  // for files of this graph: "-velocity-t", ...
};

// In the order of the window's radio group, pressure first.
extern const std::array<GraphButton, 7> kGraphButtons;

const GraphButton* GraphButtonForKind(int kind);
const GraphButton* GraphButtonForId(int id);
std::string_view GraphButtonLabel(const GraphButton& button, Language language);

// The pad type (hardware type) whose pressure runs to 256 instead of 1024.
inline constexpr int kPadType256Levels = 21;

inline bool IsOverTime(int kind) { return kind != kVelocityOverPoints && kind != kAccelerationOverPoints; }

// The value range of `kind` for `signature` in a window that shows all of
// `shown` (the signature among them): velocity and acceleration share one
// scale; pressure goes by the signature's pad type; motion starts at [0, 1024]
// and the curve narrows it to its data.
ValueRange GraphValueRange(int kind, int padType, std::span<const CRawData* const> shown);

// The settings of one plot: the title is `name`, or `fallbackTitle` when the
// name has fewer than 4 characters; the time or point axis runs from 0 to the
// signature's duration or point count.
GraphSettings MakeGraphSettings(int kind, std::string_view name, std::string_view fallbackTitle,
                                const CRawData& signature, ValueRange values);

}  // namespace kv

#pragma once
// Graphs as files, drawn by the same code as the graph window: the series of
// a curve as CSV, and the seven graphs of one signature as SVG documents with
// their series, for the command-line tool.
#include <string>
#include <vector>

#include "biometric/raw_data.h"

namespace kv {

// "position,value,pen" and one line per sample: the position on the graph's
// x axis (milliseconds since the first point, or the point's index), the
// value (empty for a pen lift of velocity or acceleration, which has none)
// and "down" or "up".
std::string SeriesCsv(const CRawData& signature, int kind);
// The same for two signatures, with a first column "signature" of 1 or 2.
std::string SeriesCsv(const CRawData& first, const CRawData& second, int kind);

struct GraphFile {
  std::string suffix;     // "-velocity-t", ...: goes after the signature's file name
  std::string extension;  // ".svg" or ".csv"
  std::string content;
};

// Plot size of the graphs written to files, in pixels.
inline constexpr int kGraphFileWidth = 800;
inline constexpr int kGraphFileHeight = 400;

// Each graph of the window as an SVG document (titled `name`) and its series
// as CSV, in the window's order. `padType` is the signature's hardware type.
std::vector<GraphFile> SignatureGraphFiles(const CRawData& signature, int padType, const std::string& name);

}  // namespace kv

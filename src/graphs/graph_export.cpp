/*
 * Renders a signature's graphs as files, using the same plot code as the window. SeriesCsv writes
 * the samples of one kind as CSV, one line per sample, with an optional prefix column for two
 * signatures. SignatureGraphFiles draws an off-screen CGraph, whose FilePlotParent gives fixed
 * font metrics, once for each graph button into an SvgCanvas. It collects an SVG file and a CSV
 * file for each button.
 */
#include "graphs/graph_export.h"

#include <charconv>

#include "canvas/svg_canvas.h"
#include "graphs/cgraph.h"
#include "graphs/graph_table.h"

namespace kv {
namespace {

std::string Number(double value) {
  char text[40];
  // to_chars writes the shortest text that reads back as the same double, with no locale, so the
  // decimal separator is always '.'; 40 characters cover any double.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::vector<SeriesSample> SamplesOf(const CRawData& signature, int kind) {
  std::span<const BiometricPoint> points = CurvePoints(signature);
  switch (kind) {
    case kVelocityOverPoints:
    case kVelocityOverTime: return VelocitySeries(points);
    case kAccelerationOverPoints:
    case kAccelerationOverTime: return AccelerationSeries(points);
    case kXOverTime: return PointValueSeries(points, PointValue::X);
    case kYOverTime: return PointValueSeries(points, PointValue::Y);
    // Pressure and any unknown kind give the pressure series.
    default: return PointValueSeries(points, PointValue::Pressure);
  }
}

void AppendSeries(std::string& out, const std::string& prefix, const CRawData& signature, int kind) {
  // The rate kinds are the contiguous kinds 13 to 16.
  const bool rate = kind >= kVelocityOverPoints && kind <= kAccelerationOverTime;
  for (const SeriesSample& s : SamplesOf(signature, kind)) {
    bool lift = s.kind == SampleKind::PenLift;
    out += prefix;
    out += IsOverTime(kind) ? Number(s.elapsed) : std::to_string(s.index);
    out += ',';
    // A rate sample at a lift has no value, so its line reads, for example, "3,,up".
    if (!(rate && lift)) out += Number(s.value);
    out += lift ? ",up\n" : ",down\n";
  }
}

}  // namespace

std::string SeriesCsv(const CRawData& signature, int kind) {
  std::string out = "position,value,pen\n";
  AppendSeries(out, "", signature, kind);
  return out;
}

std::string SeriesCsv(const CRawData& first, const CRawData& second, int kind) {
  std::string out = "signature,position,value,pen\n";
  AppendSeries(out, "1,", first, kind);
  AppendSeries(out, "2,", second, kind);
  return out;
}

std::vector<GraphFile> SignatureGraphFiles(const CRawData& signature, int padType, const std::string& name) {
  std::vector<GraphFile> files;
  FilePlotParent parent;
  CGraph plot(&parent, 0, 0, kGraphFileWidth, kGraphFileHeight);
  plot.SetFont("Comic Sans MS", 8);
  plot.rawData = signature;
  // Only this signature is shown, so the velocity and acceleration ranges come from it alone.
  const CRawData* shown[] = {&signature};
  for (const GraphButton& button : kGraphButtons) {
    plot.Apply(MakeGraphSettings(button.kind, name, "signatur 1 ", signature,
                                 GraphValueRange(button.kind, padType, shown)));
    SvgCanvas canvas(plot.width(), plot.height());
    plot.Draw(canvas);
    // Each of the seven buttons adds an SVG file and then a CSV file, giving 14 files in button
    // order.
    files.push_back({button.fileSuffix, ".svg", canvas.Document()});
    files.push_back({button.fileSuffix, ".csv", SeriesCsv(signature, button.kind)});
  }
  return files;
}

}  // namespace kv

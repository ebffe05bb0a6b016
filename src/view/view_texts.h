#pragma once
// The texts of the signature viewing dialog and of the signature drawing, in
// the two languages of the program.
#include <string>

#include "app/string_table.h"

namespace kv {

struct ViewingDialogTexts {
  std::string title;
  std::string next;       // IDOK of the single layout
  std::string ok;         // IDOK of the comparison layout
  std::string cancel;
  std::string replay;     // ">"
  std::string replayName; // what a screen reader says for ">"
  std::string version;
  std::string timestamp;
  std::string padType;
  std::string user;
  std::string pc;
  std::string padId;
  std::string showGraph;
  std::string captureReference;
  std::string compareGraphs;
  std::string cannotDecrypt;
  std::string saveImage;
  std::string copyImage;
  std::string saveImageTitle;
  std::string imageFilter;    // file dialog filter: PNG and SVG
  std::string imageNotSaved;  // %s: the path
  std::string documentSignature;   // accessible names of the two drawings
  std::string referenceSignature;
};

const ViewingDialogTexts& ViewingTexts(Language language);

struct DrawingTexts {
  std::string noPoints;  // in the drawing when the record holds nothing to draw
  // Statistics, mode 2 and the accessible description. %d and %s as in printf.
  std::string points;
  std::string strokes;
  std::string duration;
  std::string pressure;
  std::string pressureBinary;  // a pad without pressure levels
  std::string sampling;
};

const DrawingTexts& SignatureDrawingTexts(Language language);

// The figures beside each other in the comparison layout.
struct ComparisonTexts {
  std::string heading;
  std::string documentColumn;
  std::string referenceColumn;
  std::string duration;
  std::string strokes;
  std::string penDownTime;
  std::string meanVelocity;
  std::string maxVelocity;
  std::string meanPressure;
  std::string seconds;     // %s: seconds with three decimals
  std::string velocity;    // %s: pad units per millisecond
  std::string noPressure;  // a pad without pressure levels
};

const ComparisonTexts& ComparisonFigureTexts(Language language);

}  // namespace kv

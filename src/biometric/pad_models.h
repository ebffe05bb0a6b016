#pragma once
// Display texts for pads and signing times: the hardware type of a record,
// the model numbers and compact time texts that TIFF signatures carry.
#include <string>
#include <string_view>

namespace kv {

// "Tablet PC", "Valdrone Lumen Pad", ... or "HW-Type: <n>" for an unknown type.
std::string PadTypeName(int hwType);

// The model named by the leading decimal number of `modelNumber` (1 to 35),
// else the empty text. This numbering differs from PadTypeName's.
std::string TiffModelName(std::string_view modelNumber);

// "YYMMDDhhmmss" -> "DD.MM.20YY hh:mm:ss GMT". A pair that is no number counts
// as 0; a text shorter than 12 characters gives the empty text.
std::string FormatSignTime(std::string_view digits);

struct TiffInfo {
  std::string user;
  std::string pc;
  std::string padId;
  std::string timestamp;
  std::string modelNumber;
  std::string modelName;
};

// Splits a TIFF signature's identity text (user and PC, 15 characters each,
// blank-padded) and time text ("padid|YYMMDDhhmmss|model", at most 50
// characters). Parts that do not fit the layout stay empty.
TiffInfo ParseTiffInfo(std::string_view identity, std::string_view timeText);

}  // namespace kv

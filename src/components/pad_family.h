#pragma once
// The seven pad families whose capture components the program keeps, and
// how each one answers: which operations it offers and how it reports that
// no pad is there.
#include <array>
#include <cstdint>

#include "base/status.h"
#include "components/pad_input.h"

namespace kv {

enum class PadFailureStyle {
  Plain,        // a failed capture is a failure code, nothing more
  ErrorText,    // the error text of the failed call says why; kPadDeviceError = no pad
  DriverCodes,  // kPadNotFound and kPadDriverMissing
};

inline constexpr char kPadDeviceError[] = "PAD Device Error!";
inline constexpr Status kPadNotFound = -96;
inline constexpr Status kPadDriverMissing = -97;

inline constexpr int kPadComponentCount = 7;

struct PadFamily {
  const char* name;
  std::int16_t hwType;        // of the records it captures
  std::int16_t hwTypeMode1;   // the shared family's second mode; otherwise hwType
  PadArea area;
  bool readsInfo;             // offers its information text
  bool selectsModel;          // the multi-model family
  bool switchesMode;          // the family shared by two pad types
  PadFailureStyle failures;
};

// Families #1 to #7 as slots 0 to 6.
const std::array<PadFamily, kPadComponentCount>& PadFamilies();

// The writing surface of a model of the multi-model family: the proportions
// its model name states (1X5, 4X5, 4X3), else the family's own.
PadArea ModelArea(int model);

}  // namespace kv

#include "components/pad_family.h"

#include <string>

#include "biometric/pad_models.h"

namespace kv {

const std::array<PadFamily, kPadComponentCount>& PadFamilies() {
  // Hardware types with a name of their own where the family has one, so the
  // comparison names the reference's pad; the surfaces keep each family's
  // proportions (wide LCD pads, a pen display, 4:3 tablets).
  static const std::array<PadFamily, kPadComponentCount> families = {{
      {"Multi-model pad", 57, 57, {2150, 1700, 1000}, true, true, false, PadFailureStyle::ErrorText},
      {"Valdrone Basalt Pad", 58, 58, {2150, 1700, 1000}, true, false, false, PadFailureStyle::Plain},
      {"Tablet PC", 20, 20, {2560, 1600, 1000}, false, false, false, PadFailureStyle::Plain},
      {"Pen tablet", 4, 4, {2000, 1500, 1000}, false, false, false, PadFailureStyle::Plain},
      {"Valdrone Lumen Pad", 101, 102, {3200, 1800, 1000}, true, false, true, PadFailureStyle::Plain},
      {"MPad LCD", 5, 5, {2000, 1500, 1000}, false, false, false, PadFailureStyle::Plain},
      {"Valdrone Cobalt Pad", 111, 111, {2400, 1500, 1000}, true, false, false, PadFailureStyle::DriverCodes},
  }};
  return families;
}

PadArea ModelArea(int model) {
  const std::string name = TiffModelName(std::to_string(model));
  if (name.find("1X5") != std::string::npos) return {5000, 1000, 1000};
  if (name.find("4X5") != std::string::npos) return {2500, 2000, 1000};
  if (name.find("4X3") != std::string::npos) return {2000, 1500, 1000};
  return PadFamilies()[0].area;
}

}  // namespace kv

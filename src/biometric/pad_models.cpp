/*
 * Turns pad hardware types and TIFF model numbers into display names, and splits the identity and
 * time texts that a TIFF signature carries. ParseTiffInfo takes the user and PC from the two
 * 15-character ends of the identity text. It then cuts the time text at two '|' marks into a pad
 * id, a 12-digit sign time for FormatSignTime and a model number for TiffModelName. A field whose
 * part does not fit stays empty.
 */
#include "biometric/pad_models.h"

#include <array>
#include <cstdio>

#include "base/leading_int.h"

namespace kv {
namespace {

// Index n-1 holds model number n, so "1" names "EP1" and "35" names "WACOM STU-5xx".
constexpr std::array<const char*, 35> kTiffModels = {
    "EP1",                  "EP1 INK",          "Tablet PC",
    "WinTab-Device",        "MPad LCD",         "SigLite1X5",
    "SigLiteLCD1X5",        "SignatureGem1X5",  "SignatureGemLCD1X5",
    "SigLite1X5SE",         "SigLiteLCD1X5SE",  "SigGemLiteLCD1X5SE",
    "SigLiteLCD4X3",        "SignatureGemLCD4X3", "SignatureGemLCD4X3SE",
    "SignatureGem4X5",      "SigLiteLCD4X5",    "SignatureGemLCD4X5",
    "SignatureGemLCD4X5SE", "SignatureGem4X5SE", "MicroGem4X5",
    "ClipGem",              "ClipGem19200",     "ClipGemLGL",
    "TraceGem",             "PaperGem",         "GemPad57C",
    "SigLightColor43",      "Lumen",            "Cobalt",
    "PPC",                  "Lumen FTDI",       "Cobalt FTDI",
    "Cobalt RS232",         "WACOM STU-5xx",
};

// The identity needs at least 30 characters. The user is its first 15 and the PC its last 15, so
// anything between them is skipped.
constexpr std::size_t kIdentityLength = 30;
constexpr std::size_t kIdentityPart = 15;
constexpr std::size_t kMaxTimeText = 50;
constexpr std::size_t kSignTimeLength = 12;

// Only trailing blanks go; an all-blank text gives the empty string.
std::string TrimRight(std::string_view s) {
  auto last = s.find_last_not_of(" \t\r\n\f\v");
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

}  // namespace

// 101 and 102 share one name, as do 111 and 112. Any other value, negative ones included, becomes
// "HW-Type: " plus the number.
std::string PadTypeName(int hwType) {
  switch (hwType) {
    case 20: return "Tablet PC";
    case 57: return "SigGemColor 57c";
    case 58: return "Valdrone Basalt Pad";
    case 101:
    case 102: return "Valdrone Lumen Pad";
    case 111:
    case 112: return "Valdrone Cobalt Pad";
    default: return "HW-Type: " + std::to_string(hwType);
  }
}

std::string TiffModelName(std::string_view modelNumber) {
  std::int32_t n = LeadingInt(modelNumber);
  // Any number outside 1 to 35 gives the empty text.
  if (n < 1 || n > static_cast<std::int32_t>(kTiffModels.size())) return {};
  return kTiffModels[n - 1];
}

std::string FormatSignTime(std::string_view digits) {
  if (digits.size() < kSignTimeLength) return {};
  // pair(i) reads characters 2i and 2i+1, and characters past the twelfth are ignored.
  // "010203040506" gives "03.02.2001 04:05:06 GMT".
  auto pair = [&](int i) { return LeadingInt(digits.substr(2 * i, 2)); };
  char text[96];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d:%02d GMT", pair(2), pair(1),
                pair(0) + 2000, pair(3), pair(4), pair(5));
  return text;
}

TiffInfo ParseTiffInfo(std::string_view identity, std::string_view timeText) {
  TiffInfo info;
  if (identity.size() >= kIdentityLength) {
    info.user = TrimRight(identity.substr(0, kIdentityPart));
    info.pc = TrimRight(identity.substr(identity.size() - kIdentityPart));
  }
  // A time text that is too long yields nothing from it, but user and pc stay set.
  if (timeText.size() > kMaxTimeText) return info;
  auto first = timeText.find('|');
  if (first == std::string_view::npos || first == 0) return info;
  info.padId = std::string(timeText.substr(0, first));

  std::string_view rest = timeText.substr(first + 1);
  auto second = rest.find('|');
  if (second == std::string_view::npos || second == 0) return info;
  std::string_view time = rest.substr(0, second);
  // A time field of another length leaves timestamp empty, while the model is still read.
  if (time.size() == kSignTimeLength) info.timestamp = FormatSignTime(time);
  // Everything after the second '|' is the model number, including any further '|'.
  info.modelNumber = std::string(rest.substr(second + 1));
  info.modelName = TiffModelName(info.modelNumber);
  return info;
}

}  // namespace kv

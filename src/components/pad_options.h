#pragma once
// The pad options of the signing product, from the INI file
// "Valdrone/Penmark Suite/Options.ini" in the system configuration folders,
// group [Options]. Values are typed as the signing product writes them: a bare
// decimal number is a 32-bit integer, anything else text (double quotes
// around it removed).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/ini_file.h"

namespace kv {

inline constexpr char kPadTypeOption[] = "PadType";
inline constexpr char kPadModelOption[] = "TP_PadType";
inline constexpr char kPadLcdOption[] = "TP_LCD";

using PadOptionValue = std::variant<std::int32_t, std::string>;

// A raw INI value typed: "5" -> 5, "\"5\"" -> text "5", "-1" -> -1,
// "4294967295" -> -1 (the 32 bits of an unsigned value), "5x" -> text "5x".
PadOptionValue ParsePadOptionValue(std::string_view raw);

class PadOptions {
 public:
  // The first options file found in SystemConfigDirs(); nothing when no
  // folder has one.
  static std::optional<PadOptions> Read();
  static std::optional<PadOptions> Load(const std::string& path);
  explicit PadOptions(IniFile ini) : ini_(std::move(ini)) {}

  std::optional<PadOptionValue> Get(std::string_view name) const;

 private:
  IniFile ini_;
};

}  // namespace kv

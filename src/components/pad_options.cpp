/*
 * Reads the pad options INI file from the first system configuration folder where it loads, and
 * types each value of the options group when it is asked for.
 */
#include "components/pad_options.h"

#include "base/ini_file.h"

namespace kv {
namespace {

constexpr char kOptionsFile[] = "/Valdrone/Penmark Suite/Options.ini";
constexpr char kOptionsGroup[] = "Options";

std::optional<std::int32_t> DecimalInt32(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // At most 10 digits after an optional minus sign, so the sum always fits in 64 bits before the
  // range check.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) {
    // -2147483648 is the lowest value; a positive value keeps its low 32 bits, so 3000000000
    // becomes -1294967296.
    if (value > 2147483648LL) return std::nullopt;
    return static_cast<std::int32_t>(-value);
  }
  if (value > 4294967295LL) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

PadOptionValue ParsePadOptionValue(std::string_view raw) {
  // Quotes come off only when both ends have one, and the inside is never read as a number.
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
    return std::string(raw.substr(1, raw.size() - 2));
  if (auto number = DecimalInt32(raw)) return *number;
  return std::string(raw);
}

std::optional<PadOptions> PadOptions::Read() {
  for (const auto& dir : SystemConfigDirs())
    if (auto options = Load(dir + kOptionsFile)) return options;
  return std::nullopt;
}

std::optional<PadOptions> PadOptions::Load(const std::string& path) {
  auto ini = IniFile::Load(path);
  if (!ini) return std::nullopt;
  return PadOptions(std::move(*ini));
}

std::optional<PadOptionValue> PadOptions::Get(std::string_view name) const {
  auto raw = ini_.Get(kOptionsGroup, name);
  if (!raw) return std::nullopt;
  return ParsePadOptionValue(*raw);
}

}  // namespace kv

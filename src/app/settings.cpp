/*
 * Keeps settings as one INI group per ProfileSettings, reading the whole file on each read and
 * rewriting it whole on each write.
 */
#include "app/settings.h"

#include "base/ini_file.h"

namespace kv {

std::string UserSettingsPath() { return UserConfigHome() + "/Valdrone/Keldravista/8.0.ini"; }

ProfileSettings::ProfileSettings(std::string path, std::string group)
    : path_(std::move(path)), group_(std::move(group)) {}

std::string ProfileSettings::ReadString(const std::string& name, const std::string& fallback) const {
  auto ini = IniFile::Load(path_);
  if (!ini) return fallback;
  return ini->Get(group_, name).value_or(fallback);
}

bool ProfileSettings::WriteString(const std::string& name, const std::string& value) const {
  // An absent or unreadable file starts from an empty INI, so the first write creates a file
  // holding just this value.
  IniFile ini = IniFile::Load(path_).value_or(IniFile{});
  // A value on one line only: a line break would start a new key.
  std::string flat = value;
  for (char& c : flat)
    if (c == '\n' || c == '\r') c = ' ';
  ini.Set(group_, name, flat);
  return ini.Save(path_);
}

bool ProfileSettings::WriteInt(const std::string& name, int value) const {
  // Integers are stored as decimal text; ShowStats, for example, becomes "1" or "0".
  return WriteString(name, std::to_string(value));
}

}  // namespace kv

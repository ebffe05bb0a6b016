#pragma once
// The user's settings: the INI file that stands where the Windows program
// kept its registry profile, group [Settings] with Keyfile, LastPDF, ShowStats.
#include <optional>
#include <string>

namespace kv {

// $XDG_CONFIG_HOME/Valdrone/Keldravista/8.0.ini
std::string UserSettingsPath();

inline constexpr const char* kSettingsGroup = "Settings";

// One group of the settings file; [Settings] unless another is named (the
// desktop window keeps its size in a group of its own).
class ProfileSettings {
 public:
  explicit ProfileSettings(std::string path = UserSettingsPath(), std::string group = kSettingsGroup);

  const std::string& path() const { return path_; }

  // A missing file or value gives `fallback`.
  std::string ReadString(const std::string& name, const std::string& fallback = "") const;
  // Each write reads the file again, changes the one value and saves the file
  // whole, so values written by another group ([FormatKeys]) survive.
  bool WriteString(const std::string& name, const std::string& value) const;
  bool WriteInt(const std::string& name, int value) const;

 private:
  std::string path_;
  std::string group_;
};

}  // namespace kv

#pragma once
// A small INI file: [Group] lines and key=value lines. Values are kept raw
// (surrounding blanks trimmed, quotes kept) so that a caller can tell a quoted
// text from a bare number.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// Settings files hold a few lines; anything larger is not ours to read.
inline constexpr std::size_t kMaxIniFileBytes = 1u << 20;

class IniFile {
 public:
  // Reads the file; a missing or unreadable file, or one that is no regular
  // file or larger than kMaxIniFileBytes, gives nullopt.
  static std::optional<IniFile> Load(const std::string& path);
  static IniFile Parse(std::string_view text);

  std::optional<std::string> Get(std::string_view group, std::string_view key) const;
  void Set(std::string_view group, std::string_view key, std::string_view value);

  std::string Serialize() const;
  // Writes to a temporary file beside `path` and renames it into place, so a
  // crash or a full disk never leaves half a file. Creates missing parent
  // folders.
  bool Save(const std::string& path) const;

 private:
  struct Group {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  std::vector<Group> groups_;
};

// Folders of the XDG base directory specification.
std::string UserConfigHome();                 // $XDG_CONFIG_HOME or ~/.config
std::vector<std::string> SystemConfigDirs();  // $XDG_CONFIG_DIRS or /etc/xdg
std::string HomeFolder();                     // $HOME, else the password database

}  // namespace kv

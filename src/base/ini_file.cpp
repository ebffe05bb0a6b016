// Our own reader on purpose, not an INI library: the settings files must be
// read leniently as they stand, line by line (comments, stray lines and lines
// before the first group skipped, CR line ends, blanks around names and
// values), with values kept raw, quotes and all, where libraries would refuse
// the file or interpret its values.
#include "base/ini_file.h"

#include "base/input_file.h"
#include "base/staged_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kv {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<IniFile> IniFile::Load(const std::string& path) {
  // A FIFO or a link to /dev/zero at the path must neither stall nor fill
  // memory: only a regular file of a sensible size is read.
  std::optional<Bytes> bytes = ReadRegularFile(path, kMaxIniFileBytes);
  if (!bytes) return std::nullopt;
  return Parse(AsText(*bytes));
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  Group* current = nullptr;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      std::string name(Trim(line.substr(1, line.size() - 2)));
      ini.groups_.push_back({name, {}});
      current = &ini.groups_.back();
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || current == nullptr) continue;
    current->entries.emplace_back(std::string(Trim(line.substr(0, eq))),
                                  std::string(Trim(line.substr(eq + 1))));
  }
  return ini;
}

std::optional<std::string> IniFile::Get(std::string_view group, std::string_view key) const {
  for (const auto& g : groups_) {
    if (g.name != group) continue;
    for (const auto& [k, v] : g.entries)
      if (k == key) return v;
  }
  return std::nullopt;
}

void IniFile::Set(std::string_view group, std::string_view key, std::string_view value) {
  Group* target = nullptr;
  for (auto& g : groups_)
    if (g.name == group) target = &g;
  if (target == nullptr) {
    groups_.push_back({std::string(group), {}});
    target = &groups_.back();
  }
  for (auto& [k, v] : target->entries) {
    if (k == key) {
      v = std::string(value);
      return;
    }
  }
  target->entries.emplace_back(std::string(key), std::string(value));
}

std::string IniFile::Serialize() const {
  std::string out;
  for (const auto& g : groups_) {
    if (!out.empty()) out += '\n';
    out += '[' + g.name + "]\n";
    for (const auto& [k, v] : g.entries) out += k + '=' + v + '\n';
  }
  return out;
}

bool IniFile::Save(const std::string& path) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::optional<StagedFile> file = StagedFile::Create(path, StagedFile::Access::Ordinary);
  if (!file) return false;
  file->Write(Serialize());
  return file->Place(true) == StagedFile::Placed::Ok;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return "/";
}

std::string UserConfigHome() {
  if (const char* dir = std::getenv("XDG_CONFIG_HOME"); dir != nullptr && *dir == '/') return dir;
  return HomeFolder() + "/.config";
}

std::vector<std::string> SystemConfigDirs() {
  std::vector<std::string> dirs;
  const char* env = std::getenv("XDG_CONFIG_DIRS");
  std::string_view list = env != nullptr ? env : "";
  while (!list.empty()) {
    std::size_t colon = list.find(':');
    std::string_view dir = list.substr(0, colon);
    if (!dir.empty() && dir.front() == '/') dirs.emplace_back(dir);
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
  }
  if (dirs.empty()) dirs.emplace_back("/etc/xdg");
  return dirs;
}

}  // namespace kv

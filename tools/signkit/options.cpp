/*
 * Splits command-line arguments into valued options and bare switches, then answers lookups with
 * string reads and range-checked integer reads.
 */
#include "options.h"

#include <cerrno>
#include <cstdlib>

namespace kv::signkit {

bool Options::Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
                    const std::set<std::string>& switches, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Switches are checked first, so a name in both sets counts as a switch. The word after a
    // valued option is always taken as its value, even if it starts with dashes, and a repeated
    // option keeps its last value.
    if (switches.count(a)) {
      switches_.insert(a);
    } else if (valued.count(a)) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      values_[a] = args[++i];
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

std::string Options::Get(const std::string& name, const std::string& fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

bool Options::GetInt(const std::string& name, long long lo, long long hi, long long* out, std::string* error) const {
  auto it = values_.find(name);
  // An absent option is not an error and leaves *out unchanged, so callers set the default
  // beforehand.
  if (it == values_.end()) return true;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(it->second.c_str(), &end, 10);
  // errno catches overflow and *end catches trailing text: "12x" and an empty value both fail, as
  // does 7 when hi is 5.
  if (it->second.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) {
    *error = name + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  *out = v;
  return true;
}

}  // namespace kv::signkit

#pragma once
// Command-line options of the kit: "--name value" pairs and bare switches.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kv::signkit {

class Options {
 public:
  // `switches` names the options that take no value. False with `error` set on
  // an unknown or incomplete option.
  bool Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
             const std::set<std::string>& switches, std::string* error);

  bool Has(const std::string& name) const { return values_.count(name) > 0 || switches_.count(name) > 0; }
  std::string Get(const std::string& name, const std::string& fallback = "") const;
  // Integer value; false when present but not a number in range.
  bool GetInt(const std::string& name, long long lo, long long hi, long long* out, std::string* error) const;

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> switches_;
};

}  // namespace kv::signkit

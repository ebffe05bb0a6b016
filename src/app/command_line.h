#pragma once
// The program's command line: the last non-empty parameter names the document
// to open at start. Only '-' marks a flag (an absolute path starts with '/');
// a flag counts without its dash, so "a.pdf -log" opens "log".
#include <optional>
#include <string>
#include <vector>

namespace kv {

class CCustomCommandLineInfo {
 public:
  void ParseParam(const std::string& param, bool isFlag, bool isLast);
  void ParseArguments(const std::vector<std::string>& arguments);

  const std::optional<std::string>& documentArgument() const { return documentArgument_; }

 private:
  std::optional<std::string> documentArgument_;
};

}  // namespace kv

/*
 * Turns the argument list into the document to open. Each non-empty parameter, flag or not,
 * overwrites the one before it, so the final one wins.
 */
#include "app/command_line.h"

namespace kv {

void CCustomCommandLineInfo::ParseParam(const std::string& param, bool isFlag, bool isLast) {
  if (param.empty()) return;
  documentArgument_ = param;
}

void CCustomCommandLineInfo::ParseArguments(const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" becomes the empty parameter once its dash is stripped, and ParseParam then
    // ignores it.
    bool isFlag = !argument.empty() && argument.front() == '-';
    ParseParam(isFlag ? argument.substr(1) : argument, isFlag, i + 1 == arguments.size());
  }
}

}  // namespace kv

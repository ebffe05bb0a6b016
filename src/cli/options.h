#pragma once
// The tool's command line: a command, the document, and the options.
#include <optional>
#include <string>
#include <vector>

namespace kv::cli {

enum class Command { Show, Export, Check, Render };

struct Options {
  Command command = Command::Show;
  std::string document;
  std::optional<std::string> key;
  std::optional<std::string> passwordFile;
  std::optional<std::string> out;
  bool json = false;
  // --help: for `command` when one was named, else for the whole tool.
  bool help = false;
  bool commandNamed = false;
};

// The arguments after the program name. On a usage error `error` says what
// is wrong and nothing is returned.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The text of --help: the whole tool, or one command.
std::string UsageText();
std::string CommandHelp(Command command);

}  // namespace kv::cli

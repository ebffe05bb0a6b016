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
  // render: the seven graphs of each signature as SVG and their series as CSV too.
  bool graphs = false;
  // --help: for `command` when one was named, else for the whole tool.
  bool help = false;
  bool commandNamed = false;
  // --version: print the program's version and nothing else.
  bool version = false;
};

// The arguments after the program name. On a usage error `error` says what
// is wrong and nothing is returned.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The text of --help: the whole tool, or one command.
std::string UsageText();
// The text of --version.
std::string VersionText();
std::string CommandHelp(Command command);

}  // namespace kv::cli

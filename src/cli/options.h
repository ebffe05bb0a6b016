#pragma once
// The tool's command line: a command, the documents and folders, and the
// options.
#include <optional>
#include <string>
#include <vector>

namespace kv::cli {

enum class Command { Show, Export, Check, Render };

// Where export and render put the files of each document of a batch.
enum class Layout {
  Flat,      // straight into --out
  Document,  // --out/NAME/, NAME the document's file name, made unique
  Tree,      // --out/PATH/, PATH the document's path below the folder given
};

struct Options {
  Command command = Command::Show;
  // Documents and folders, in the order given.
  std::vector<std::string> documents;
  std::optional<std::string> key;
  std::optional<std::string> passwordFile;
  std::optional<std::string> out;
  bool json = false;
  // One JSON object per document, on one line, as each document finishes.
  bool jsonl = false;
  // Folders are walked, subfolders included.
  bool recursive = false;
  // Documents worked on at once; the number of cores when not given.
  std::optional<int> jobs;
  std::optional<Layout> layout;
  // One process per document, with a time and a memory limit.
  bool isolate = false;
  std::optional<double> timeLimitSeconds;
  std::optional<long long> memoryLimitMegabytes;  // 0: no limit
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

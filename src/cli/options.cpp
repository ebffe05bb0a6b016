/*
 * Turns the arguments after the program name into Options, or into an error text for the usage
 * message, and holds the help and version texts. ParseOptions takes the command first, then scans
 * for --help up to "--", then reads options and document paths one by one. Last, Conflict rejects
 * combinations whose options each parsed. Options with a value share two lambdas: value takes the
 * next argument as text, and converted also checks it with a parser that answers nothing for a bad
 * text. Some options are known only to some commands; for the others they fall through to "unknown
 * option".
 */
#include "cli/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "cli/batch_limits.h"

namespace kv::cli {
namespace {

// Command names match exactly; ParseOptions reports an unknown name with the text given.
std::optional<Command> CommandNamed(const std::string& name) {
  if (name == "show") return Command::Show;
  if (name == "export") return Command::Export;
  if (name == "check") return Command::Check;
  if (name == "render") return Command::Render;
  return std::nullopt;
}

// Export and render are the commands that take --out and --layout and must have an output folder.
bool WritesFiles(Command command) { return command == Command::Export || command == Command::Render; }

// A whole number in [low, high], written in decimal digits only.
std::optional<long long> WholeNumber(const std::string& text, long long low, long long high) {
  // At most 18 digits keep std::stoll from overflowing: the largest, 999999999999999999, is below
  // the long long limit of about 9.2e18. Signs, spaces and an empty text are refused before the
  // conversion, so stoll never throws here.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  long long value = std::stoll(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Seconds as a decimal number such as 2 or 0.5, above zero.
std::optional<double> Seconds(const std::string& text) {
  // Only digits and dots pass, so signs, exponents and words such as inf never reach strtod. A
  // text like 1.2.3 is refused because strtod stops at the second dot and end falls short; a lone
  // dot converts nothing and is refused too.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The value must lie in (0, kMaxTimeLimitSeconds]: 0.5 passes, 0 and 0.0 do not.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0 ||
      value > kMaxTimeLimitSeconds)
    return std::nullopt;
  return value;
}

// Layout names match exactly as --layout's help text lists them.
std::optional<Layout> LayoutNamed(const std::string& name) {
  if (name == "document") return Layout::Document;
  if (name == "tree") return Layout::Tree;
  if (name == "flat") return Layout::Flat;
  return std::nullopt;
}

// What a combination of options that parsed one by one still gets wrong.
std::string Conflict(const Options& o) {
  // Checks run in this order and only the first problem found is reported, so an empty document
  // list is named before any clash of options.
  if (o.documents.empty()) return "no document given";
  if (WritesFiles(o.command) && !o.out)
    return std::string(o.command == Command::Export ? "export" : "render") + " needs --out DIR";
  if (o.json && o.jsonl) return "--json and --jsonl do not go together";
  // Both limits are refused without --isolate rather than ignored.
  if (!o.isolate && o.timeLimitSeconds) return "--time-limit needs --isolate";
  if (!o.isolate && o.memoryLimitMegabytes) return "--memory-limit needs --isolate";
  return {};
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // An empty argument list is a usage error, not a request for help.
  if (args.empty()) {
    error = "no command given";
    return std::nullopt;
  }
  // --help, -h and --version count only as the first argument here; each returns at once with its
  // flag set and nothing else read.
  if (args[0] == "--help" || args[0] == "-h") {
    o.help = true;
    return o;
  }
  if (args[0] == "--version") {
    o.version = true;
    return o;
  }
  auto command = CommandNamed(args[0]);
  if (!command) {
    error = "unknown command '" + args[0] + "'";
    return std::nullopt;
  }
  o.command = *command;
  o.commandNamed = true;
  // --help anywhere before "--" wins over every other argument, even an unknown option or a
  // missing document: show --bogus --help prints the help of show. After "--" it is a document
  // path.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--") break;
    if (args[i] == "--help" || args[i] == "-h") {
      o.help = true;
      return o;
    }
  }

  // Set by the first "--"; from then on every argument, including one that starts with '-' or a
  // second "--", is a document path.
  bool onlyOperands = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option as its text and moves i past it, so the value is never
    // read as an option: --key --json sets the key to "--json". A second use of the same option is
    // an error.
    auto value = [&](std::optional<std::string>& target) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      if (target) {
        error = a + " is given twice";
        return false;
      }
      target = args[++i];
      return true;
    };
    // A value read and checked by `convert`, which answers nothing when the
    // text is not one; `what` says what was expected.
    auto converted = [&](auto& target, auto convert, const char* what) {
      // The repeat test comes first here because the target checked is the converted one, not the
      // text that value checks.
      std::optional<std::string> text;
      if (target) {
        error = a + " is given twice";
        return false;
      }
      if (!value(text)) return false;
      target = convert(*text);
      // When convert refuses, as for --layout wide, the error reads "--layout needs document, tree
      // or flat, not 'wide'".
      if (!target) error = a + " needs " + what + ", not '" + *text + "'";
      return target.has_value();
    };
    // A lone "-" has size 1 and so is a document path, not an option.
    bool option = !onlyOperands && a.size() > 1 && a[0] == '-';
    if (!onlyOperands && a == "--") {
      onlyOperands = true;
    } else if (option && a == "--json") {
      o.json = true;
    } else if (option && a == "--jsonl") {
      o.jsonl = true;
    } else if (option && (a == "-r" || a == "--recursive")) {
      o.recursive = true;
    } else if (option && a == "--isolate") {
      o.isolate = true;
    } else if (option && a == "--jobs") {
      // WholeNumber's long long is narrowed to int only after the check against kMaxJobs.
      auto jobs = [](const std::string& t) {
        auto n = WholeNumber(t, 1, kMaxJobs);
        return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
      };
      // range is a named string so its c_str stays valid while converted builds the error.
      const std::string range = "a number of jobs from 1 to " + std::to_string(kMaxJobs);
      if (!converted(o.jobs, jobs, range.c_str())) return std::nullopt;
    } else if (option && a == "--time-limit") {
      if (!converted(o.timeLimitSeconds, Seconds, "a number of seconds above 0")) return std::nullopt;
    } else if (option && a == "--memory-limit") {
      // 0 is accepted here and, as the help says, stands for no limit.
      auto megabytes = [](const std::string& t) { return WholeNumber(t, 0, kMaxMemoryLimitMegabytes); };
      if (!converted(o.memoryLimitMegabytes, megabytes, "a number of megabytes (0 for none)"))
        return std::nullopt;
    } else if (option && a == "--graphs" && o.command == Command::Render) {
      o.graphs = true;
    } else if (option && a == "--key" && o.command != Command::Check) {
      if (!value(o.key)) return std::nullopt;
    } else if (option && a == "--password-file" && o.command != Command::Check) {
      if (!value(o.passwordFile)) return std::nullopt;
    } else if (option && a == "--out" && WritesFiles(o.command)) {
      if (!value(o.out)) return std::nullopt;
    } else if (option && a == "--layout" && WritesFiles(o.command)) {
      if (!converted(o.layout, LayoutNamed, "document, tree or flat")) return std::nullopt;
    } else if (option) {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    } else if (a.empty()) {
      error = "the document path is empty";
      return std::nullopt;
    } else {
      o.documents.push_back(a);
    }
  }
  // Conflict returns an empty text when nothing clashes, which doubles as the test for success.
  error = Conflict(o);
  if (!error.empty()) return std::nullopt;
  return o;
}

// The whole tool's usage, printed after a usage error and for --help given without a command.
std::string UsageText() {
  return "Usage:\n"
         "  keldravista-cli show   DOCUMENT... [--key FILE] [--password-file FILE] [--json|--jsonl] [BATCH]\n"
         "  keldravista-cli export DOCUMENT... --out DIR [--layout LAYOUT] [--key FILE] [--password-file FILE]\n"
         "                                   [--json|--jsonl] [BATCH]\n"
         "  keldravista-cli check  DOCUMENT... [--json|--jsonl] [BATCH]\n"
         "  keldravista-cli render DOCUMENT... --out DIR [--layout LAYOUT] [--key FILE] [--password-file FILE]\n"
         "                                   [--graphs] [--json|--jsonl] [BATCH]\n"
         "  keldravista-cli COMMAND --help\n"
         "  keldravista-cli --version\n"
         "\n"
         "  BATCH: [-r] [--jobs N] [--isolate [--time-limit SECONDS] [--memory-limit MB]]\n"
         "\n"
         "Reads back the handwritten signatures stored in signed PDF and TIFF documents.\n"
         "Messages go to standard error as [ID] text. Exit status: 0 done without an\n"
         "error or warning, 1 done with one, 2 usage error or a document that cannot be opened;\n"
         "for several documents 0 when every one gave 0, 2 when any could not be opened,\n"
         "else 1.\n";
}

// KV_VERSION is joined to the literals at compile time, so it must be defined as a string literal.
std::string VersionText() { return "keldravista-cli " KV_VERSION "\n"; }

// Each command's text is its usage and description followed by shared pieces: keyHelp for the
// commands that decrypt, layoutHelp for those that write files, then jsonHelp and batchHelp.
std::string CommandHelp(Command command) {
  const std::string keyHelp =
      "  --key FILE            the private key: PKCS #12 (.p12, .pfx) or PEM/KEY\n"
      "  --password-file FILE  the key's password is the file's first line; without\n"
      "                        it the password is asked for when standard input is\n"
      "                        a terminal, else it is empty. Never on the command line.\n";
  const std::string batchHelp =
      "\n"
      "Several documents, and folders, may be given. A folder needs -r; its PDF and\n"
      "TIFF files are found by their content, whatever their names. Text output\n"
      "comes per document, in the order given, each under a line \"==> DOCUMENT <==\".\n"
      "A progress bar shows on standard error when it is a terminal. Ctrl+C starts no\n"
      "further document and stops those in progress where no file is left half\n"
      "written; a second Ctrl+C stops at once.\n"
      "\n"
      "  -r, --recursive       walk the folders given, and their subfolders\n"
      "  --jobs N              documents worked on at once (default: the number of cores)\n"
      "  --jsonl               one JSON object per line for each document as it finishes:\n"
      "                        the object of --json with \"status\", the document's exit\n"
      "                        status\n"
      "  --isolate             one process per document: a document that crashes, hangs or\n"
      "                        runs out of memory fails alone\n"
      "  --time-limit SECONDS  with --isolate: the time each document may take (default 300)\n"
      "  --memory-limit MB     with --isolate: the memory each document's process may have\n"
      "                        (default 2048; 0 for no limit)\n";
  const std::string layoutHelp =
      "  --layout LAYOUT       where each document's files go when several documents or a\n"
      "                        folder are given: document (the default), a folder named\n"
      "                        after the document, made new (NAME-2, NAME-3, ... when taken);\n"
      "                        tree, the document's path below the folder given; flat, DIR\n"
      "                        itself, as for one document\n";
  const std::string jsonHelp =
      "                        (several documents: an array of these objects, each with\n"
      "                        \"status\")\n";
  switch (command) {
    case Command::Show:
      return "Usage: keldravista-cli show DOCUMENT... [--key FILE] [--password-file FILE] [--json|--jsonl]\n"
             "                            [BATCH]\n"
             "\n"
             "Decrypts every signature of the document and prints its version, timestamp,\n"
             "pad type, user, PC and pad id, with the number of points and the duration.\n"
             "\n" + keyHelp +
             "  --json                one JSON document on standard output:\n"
             "                        {\"document\", \"signatures\": [{\"index\", \"field\",\n"
             "                        \"version\", \"timestamp\", \"padType\", \"user\", \"pc\",\n"
             "                        \"padId\", \"decrypted\", \"hwType\", \"points\", \"penDown\",\n"
             "                        \"durationMs\"}], \"messages\": [{\"id\", \"text\"}]}\n"
             "                        (hwType and the counts are null when not known)\n" +
             jsonHelp + batchHelp;
    case Command::Export:
      return "Usage: keldravista-cli export DOCUMENT... --out DIR [--layout LAYOUT] [--key FILE]\n"
             "                              [--password-file FILE] [--json|--jsonl] [BATCH]\n"
             "\n"
             "Writes each signature's record (.sdb) and points (.csv) into DIR, which is\n"
             "created when missing. The files are readable by their owner only. A file\n"
             "already there is never replaced: unless it holds the same bytes, that\n"
             "signature is not written (message 2029).\n"
             "\n" + keyHelp +
             "  --out DIR             the folder for the files\n" + layoutHelp +
             "  --json                {\"document\", \"written\", \"total\", \"files\", \"messages\"}\n" +
             jsonHelp + batchHelp;
    case Command::Render:
      return "Usage: keldravista-cli render DOCUMENT... --out DIR [--layout LAYOUT] [--key FILE]\n"
             "                              [--password-file FILE] [--graphs] [--json|--jsonl] [BATCH]\n"
             "\n"
             "Draws each signature that decrypts as an SVG file in DIR, which is created\n"
             "when missing, named as the export names its files. Existing files are never\n"
             "replaced: a taken name gets -2, -3, ... before the extension.\n"
             "\n" + keyHelp +
             "  --out DIR             the folder for the files\n" + layoutHelp +
             "  --graphs              also the seven biometric graphs of each signature, as the\n"
             "                        graph window draws them: NAME-pressure-t, -velocity-pts,\n"
             "                        -velocity-t, -acceleration-pts, -acceleration-t,\n"
             "                        -motion-x-t and -motion-y-t, each as .svg and its series\n"
             "                        as .csv (position,value,pen: one line per sample)\n"
             "  --json                {\"document\", \"written\", \"total\", \"files\", \"messages\"}\n" +
             jsonHelp + batchHelp;
    case Command::Check:
      return "Usage: keldravista-cli check DOCUMENT... [--json|--jsonl] [BATCH]\n"
             "\n"
             "Checks whether the document was changed after it was signed. Exit status 0\n"
             "when every signature verifies or the document is intact.\n"
             "\n"
             "A signature that leaves part of the file unsigned (bytes appended after\n"
             "signing) is told in a line under its verdict.\n"
             "\n"
             "  --json                {\"document\", \"fields\": [{\"field\", \"verified\", \"name\",\n"
             "                        \"reason\", \"timestamp\", \"coversWholeDocument\",\n"
             "                        \"signedBytes\", \"fileBytes\"}], \"messages\"}\n"
             "                        (the byte counts are null when the ranges do not fit)\n" +
             jsonHelp + batchHelp;
  }
  // Reached only for a value outside the four enumerators; it returns an empty text.
  return {};
}

}  // namespace kv::cli

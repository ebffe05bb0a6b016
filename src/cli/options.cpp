#include "cli/options.h"

namespace kv::cli {
namespace {

std::optional<Command> CommandNamed(const std::string& name) {
  if (name == "show") return Command::Show;
  if (name == "export") return Command::Export;
  if (name == "check") return Command::Check;
  if (name == "render") return Command::Render;
  return std::nullopt;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (args.empty()) {
    error = "no command given";
    return std::nullopt;
  }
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
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--") break;
    if (args[i] == "--help" || args[i] == "-h") {
      o.help = true;
      return o;
    }
  }

  bool onlyOperands = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    bool option = !onlyOperands && a.size() > 1 && a[0] == '-';
    if (!onlyOperands && a == "--") {
      onlyOperands = true;
    } else if (option && a == "--json") {
      o.json = true;
    } else if (option && a == "--graphs" && o.command == Command::Render) {
      o.graphs = true;
    } else if (option && a == "--key" && o.command != Command::Check) {
      if (!value(o.key)) return std::nullopt;
    } else if (option && a == "--password-file" && o.command != Command::Check) {
      if (!value(o.passwordFile)) return std::nullopt;
    } else if (option && a == "--out" && (o.command == Command::Export || o.command == Command::Render)) {
      if (!value(o.out)) return std::nullopt;
    } else if (option) {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    } else if (o.document.empty()) {
      if (a.empty()) {
        error = "the document path is empty";
        return std::nullopt;
      }
      o.document = a;
    } else {
      error = "one document at a time";
      return std::nullopt;
    }
  }
  if (o.document.empty()) {
    error = "no document given";
    return std::nullopt;
  }
  if ((o.command == Command::Export || o.command == Command::Render) && !o.out) {
    error = std::string(o.command == Command::Export ? "export" : "render") + " needs --out DIR";
    return std::nullopt;
  }
  return o;
}

std::string UsageText() {
  return "Usage:\n"
         "  keldravista-cli show   DOCUMENT [--key FILE] [--password-file FILE] [--json]\n"
         "  keldravista-cli export DOCUMENT --out DIR [--key FILE] [--password-file FILE] [--json]\n"
         "  keldravista-cli check  DOCUMENT [--json]\n"
         "  keldravista-cli render DOCUMENT --out DIR [--key FILE] [--password-file FILE] [--graphs] [--json]\n"
         "  keldravista-cli COMMAND --help\n"
         "  keldravista-cli --version\n"
         "\n"
         "Reads back the handwritten signatures stored in signed PDF and TIFF documents.\n"
         "Messages go to standard error as [ID] text. Exit status: 0 done without an\n"
         "error or warning, 1 done with one, 2 usage error or a document that cannot be opened.\n";
}

std::string VersionText() { return "keldravista-cli " KV_VERSION "\n"; }

std::string CommandHelp(Command command) {
  const std::string keyHelp =
      "  --key FILE            the private key: PKCS #12 (.p12, .pfx) or PEM/KEY\n"
      "  --password-file FILE  the key's password is the file's first line; without\n"
      "                        it the password is asked for when standard input is\n"
      "                        a terminal, else it is empty. Never on the command line.\n";
  switch (command) {
    case Command::Show:
      return "Usage: keldravista-cli show DOCUMENT [--key FILE] [--password-file FILE] [--json]\n"
             "\n"
             "Decrypts every signature of the document and prints its version, timestamp,\n"
             "pad type, user, PC and pad id, with the number of points and the duration.\n"
             "\n" + keyHelp +
             "  --json                one JSON document on standard output:\n"
             "                        {\"document\", \"signatures\": [{\"index\", \"field\",\n"
             "                        \"version\", \"timestamp\", \"padType\", \"user\", \"pc\",\n"
             "                        \"padId\", \"decrypted\", \"hwType\", \"points\", \"penDown\",\n"
             "                        \"durationMs\"}], \"messages\": [{\"id\", \"text\"}]}\n"
             "                        (hwType and the counts are null when not known)\n";
    case Command::Export:
      return "Usage: keldravista-cli export DOCUMENT --out DIR [--key FILE] [--password-file FILE] [--json]\n"
             "\n"
             "Writes each signature's record (.sdb) and points (.csv) into DIR, which is\n"
             "created when missing. Files of the same name are replaced.\n"
             "\n" + keyHelp +
             "  --out DIR             the folder for the files\n"
             "  --json                {\"document\", \"written\", \"total\", \"files\", \"messages\"}\n";
    case Command::Render:
      return "Usage: keldravista-cli render DOCUMENT --out DIR [--key FILE] [--password-file FILE] [--graphs]\n"
             "                              [--json]\n"
             "\n"
             "Draws each signature that decrypts as an SVG file in DIR, which is created\n"
             "when missing, named as the export names its files. Existing files are never\n"
             "replaced: a taken name gets -2, -3, ... before the extension.\n"
             "\n" + keyHelp +
             "  --out DIR             the folder for the files\n"
             "  --graphs              also the seven biometric graphs of each signature, as the\n"
             "                        graph window draws them: NAME-pressure-t, -velocity-pts,\n"
             "                        -velocity-t, -acceleration-pts, -acceleration-t,\n"
             "                        -motion-x-t and -motion-y-t, each as .svg and its series\n"
             "                        as .csv (position,value,pen: one line per sample)\n"
             "  --json                {\"document\", \"written\", \"total\", \"files\", \"messages\"}\n";
    case Command::Check:
      return "Usage: keldravista-cli check DOCUMENT [--json]\n"
             "\n"
             "Checks whether the document was changed after it was signed. Exit status 0\n"
             "when every signature verifies or the document is intact.\n"
             "\n"
             "  --json                {\"document\", \"fields\": [{\"field\", \"verified\", \"name\",\n"
             "                        \"reason\", \"timestamp\"}], \"messages\"}\n";
  }
  return {};
}

}  // namespace kv::cli

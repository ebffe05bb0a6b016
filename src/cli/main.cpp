// keldravista-cli: the program's show, export, check and render commands
// without a display.
#include <cstdio>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/password.h"
#include "cli/terminal_text.h"

int main(int argc, char** argv) {
  using namespace kv::cli;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<Options> options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "keldravista-cli: %s\n\n%s", PrintableText(error).c_str(), UsageText().c_str());
    return kExitUsage;
  }
  if (options->version) {
    std::printf("%s", VersionText().c_str());
    return kExitOk;
  }
  if (options->help) {
    std::printf("%s", options->commandNamed ? CommandHelp(options->command).c_str() : UsageText().c_str());
    return kExitOk;
  }
  if (options->command == Command::Check) return RunCheck(*options);

  std::optional<std::string> password;
  if (options->passwordFile) {
    password = ReadPasswordFile(*options->passwordFile);
    if (!password) {
      std::fprintf(stderr, "keldravista-cli: cannot read the password file %s\n",
                   PrintableText(*options->passwordFile).c_str());
      return kExitUsage;
    }
  }
  int status = options->command == Command::Show     ? RunShow(*options, password)
               : options->command == Command::Export ? RunExport(*options, password)
                                                     : RunRender(*options, password);
  if (password) kv::SecureWipe(*password);
  return status;
}

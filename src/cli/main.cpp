// keldravista-cli: the program's show, export, check and render commands
// without a display.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "cli/batch_run.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/password.h"
#include "cli/terminal_text.h"
#include "crypto/decrypt_field_data.h"

namespace {

// A result that could not be written is no result: standard output may be a
// full disk or a closed pipe, and what stdio holds back fails only here.
int FinishOutput(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "keldravista-cli: cannot write the output: %s\n", std::strerror(errno));
  return status == kv::cli::kExitOk ? kv::cli::kExitProblem : status;
}

int Run(const std::vector<std::string>& args) {
  using namespace kv::cli;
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
  const bool batch = IsBatch(*options);
  std::optional<kv::SecretText> password;
  if (options->command == Command::Check) {
    // Check needs no key.
  } else if (options->passwordFile) {
    password = ReadPasswordFile(*options->passwordFile);
    if (!password) {
      std::fprintf(stderr, "keldravista-cli: cannot read the password file %s\n",
                   PrintableText(*options->passwordFile).c_str());
      return kExitUsage;
    }
  } else if (batch && options->key && !kv::IsPemOrKeyPath(*options->key)) {
    // Asked once for the whole batch, before any document starts.
    password = PromptPassword("Password for " + PrintableText(*options->key) + ": ");
  }
  return batch ? RunBatch(*options, password) : RunSingleDocument(*options, password);
}

}  // namespace

int main(int argc, char** argv) {
  return FinishOutput(Run(std::vector<std::string>(argv + 1, argv + argc)));
}

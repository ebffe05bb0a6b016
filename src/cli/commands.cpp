#include "cli/commands.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/session.h"
#include "app/session_check.h"
#include "app/show_signature_data.h"
#include "cli/cli_port.h"
#include "cli/command_json.h"
#include "cli/json_line.h"
#include "cli/terminal_text.h"
#include "export/export_signature_data.h"
#include "view/render_signatures.h"

namespace kv::cli {
namespace {

constexpr int kDocumentIntact = 2049;

SessionOptions ToolSessionOptions() {
  SessionOptions options;
  // The [FormatKeys] of the user's settings apply; Keyfile and LastPDF
  // belong to the desktop program and are neither read nor written.
  options.useProfile = false;
  options.language = Language::English;
  return options;
}

void PrintJson(const nlohmann::ordered_json& value) {
  std::printf("%s\n", JsonLine(value).c_str());
  std::fflush(stdout);
}

// Opens the document and, when a key was given, chooses it as the operator
// would before running a command. kExitOk to go on.
int Prepare(Session& session, const Options& options) {
  session.Initialise(std::nullopt);
  if (!session.OpenFromCommandLine(options.document)) return kExitUsage;
  if (options.key) {
    session.OpenKeyFile();
    if (!session.keyLoaded) return kExitProblem;
  }
  return kExitOk;
}

CliPort::Setup PortSetup(const Options& options, const std::optional<std::string>& password) {
  CliPort::Setup setup;
  setup.key = options.key;
  setup.password = password;
  setup.printSignatures = !options.json;
  return setup;
}

int RunFileCommand(const Options& options, const std::optional<std::string>& password,
                   const std::function<ExportResult(Session&)>& writeFiles) {
  std::error_code ec;
  std::filesystem::create_directories(*options.out, ec);
  if (!std::filesystem::is_directory(*options.out, ec)) {
    std::fprintf(stderr, "keldravista-cli: cannot use %s as the output folder\n",
                 PrintableText(*options.out).c_str());
    return kExitUsage;
  }
  CliPort::Setup setup = PortSetup(options, password);
  setup.folder = *options.out;
  CliPort port(setup);
  int status = kExitOk;
  ExportResult result;
  {
    Session session(port, StandardComponents(), ToolSessionOptions());
    status = Prepare(session, options);
    if (status == kExitOk) result = writeFiles(session);
  }
  if (status == kExitOk && port.HadProblem()) status = kExitProblem;
  if (options.json) {
    PrintJson(FilesJson(options.document, result, port.messages()));
  } else {
    for (const std::string& file : result.files) std::printf("%s\n", PrintableText(file).c_str());
  }
  return status;
}

}  // namespace

int RunShow(const Options& options, const std::optional<std::string>& password) {
  CliPort port(PortSetup(options, password));
  int status = kExitOk;
  {
    Session session(port, StandardComponents(), ToolSessionOptions());
    status = Prepare(session, options);
    if (status == kExitOk) ShowSignatureData(session);
  }
  if (status == kExitOk && port.HadProblem()) status = kExitProblem;
  if (options.json) {
    PrintJson(ShowJson(options.document, port.signatures(), port.messages()));
  } else if (status != kExitUsage && port.signatures().empty() && port.messages().empty() &&
             !port.keyMissing()) {
    std::printf("No signatures shown.\n");
  }
  return status;
}

// A command that writes files into --out from the signatures: export, render.
int RunExport(const Options& options, const std::optional<std::string>& password) {
  return RunFileCommand(options, password, ExportSignatureData);
}

int RunRender(const Options& options, const std::optional<std::string>& password) {
  return RunFileCommand(options, password,
                        [&options](Session& session) { return RenderSignatures(session, options.graphs); });
}

int RunCheck(const Options& options) {
  CliPort port(PortSetup(options, std::nullopt));
  int status = kExitOk;
  IntegrityCheckResult result;
  {
    Session session(port, StandardComponents(), ToolSessionOptions());
    status = Prepare(session, options);
    if (status == kExitOk) result = CheckIntegrity(session);
  }
  if (status == kExitOk) {
    bool allVerified = !result.fields.empty();
    for (const FieldVerdict& field : result.fields) allVerified = allVerified && field.verified;
    bool intact = false;
    for (const UiMessage& m : port.messages()) intact = intact || m.id == kDocumentIntact;
    status = allVerified || intact ? kExitOk : kExitProblem;
  }
  if (options.json) {
    PrintJson(CheckJson(options.document, result, port.messages()));
  } else {
    for (const FieldVerdict& field : result.fields) {
      std::printf("%s: %s\n", PrintableText(field.field).c_str(),
                  field.verified ? "verified" : "NOT verified");
      if (!field.coverageNote.empty()) std::printf("  %s\n", field.coverageNote.c_str());
    }
  }
  return status;
}

}  // namespace kv::cli

#include "cli/commands.h"

#include <cstdio>
#include <functional>

#include "app/session.h"
#include "app/session_check.h"
#include "app/show_signature_data.h"
#include "cli/cli_port.h"
#include "cli/command_json.h"
#include "cli/result_json.h"
#include "cli/out_folders.h"
#include "cli/terminal_text.h"
#include "export/export_signature_data.h"
#include "view/render_signatures.h"

namespace kv::cli {
namespace {

SessionOptions ToolSessionOptions() {
  SessionOptions options;
  // The [FormatKeys] of the user's settings apply; Keyfile and LastPDF
  // belong to the desktop program and are neither read nor written.
  options.useProfile = false;
  options.language = Language::English;
  return options;
}

// Opens the document and, when a key was given, chooses it as the operator
// would before running a command. kExitOk to go on.
int Prepare(Session& session, const Options& options, const std::string& document) {
  session.Initialise(std::nullopt);
  OpenResult opened = session.OpenFromCommandLine(document);
  // Stopped at the user's request: a problem, not a document that cannot be opened.
  if (opened.outcome == OpenOutcome::Cancelled) return kExitProblem;
  if (!opened.opened()) return kExitUsage;
  if (options.key) {
    session.OpenKeyFile();
    if (!session.keyLoaded) return kExitProblem;
  }
  return kExitOk;
}

CliPort::Setup PortSetup(const Options& options, const DocumentJob& job,
                         const std::optional<SecretText>& password) {
  CliPort::Setup setup;
  setup.key = options.key;
  if (password) setup.password = password->Copy();
  setup.printSignatures = !options.json && !options.jsonl;
  // The progress line counts files written; the signatures shown are printed.
  setup.progressLine = options.command == Command::Export || options.command == Command::Render;
  setup.stopRequested = job.stopRequested;
  if (!job.outFolder.empty()) setup.folder = job.outFolder;
  return setup;
}

// The command's object as text, with what a batch adds.
std::string JsonText(nlohmann::ordered_json object, const CliPort& port, const DocumentJob& job, int status) {
  return DocumentJsonText(std::move(object), port.stopped(),
                          job.jsonWithStatus ? std::optional<int>(status) : std::nullopt);
}

bool WantsJson(const Options& options) { return options.json || options.jsonl; }

// Runs `work` on a session of its own once the document is open (and the key
// chosen); the status of those steps. The session has ended on return.
int OnSession(CliPort& port, const Options& options, const std::string& document,
              const std::function<void(Session&)>& work) {
  Session session(port, StandardComponents(), ToolSessionOptions());
  int status = Prepare(session, options, document);
  if (status == kExitOk) work(session);
  return status;
}

DocumentRun Show(const Options& options, const DocumentJob& job, CliPort& port, DocumentOutput& output) {
  DocumentRun run;
  ShowResult result;
  run.status = OnSession(port, options, job.document, [&](Session& session) { result = ShowSignatureData(session); });
  if (run.status == kExitOk && port.HadProblem()) run.status = kExitProblem;
  if (WantsJson(options)) {
    run.json = JsonText(ShowJson(job.document, port.signatures(), port.messages()), port, job, run.status);
  } else if (run.status == kExitOk && result.shown == 0 && result.outcome != ShowOutcome::NoKey &&
             port.messages().empty()) {
    output.Out("No signatures shown.\n");
  }
  return run;
}

// A command that writes files into the job's folder: export, render.
DocumentRun WriteFiles(const Options& options, const DocumentJob& job, CliPort& port, DocumentOutput& output) {
  DocumentRun run;
  ExportResult result;
  run.status = OnSession(port, options, job.document, [&](Session& session) {
    result = options.command == Command::Render ? RenderSignatures(session, options.graphs)
                                                : ExportSignatureData(session);
  });
  if (run.status == kExitOk && port.HadProblem()) run.status = kExitProblem;
  if (WantsJson(options)) {
    run.json = JsonText(FilesJson(job.document, result, port.messages()), port, job, run.status);
  } else {
    for (const std::string& file : result.files) output.Out(PrintableText(file) + "\n");
  }
  return run;
}

DocumentRun Check(const Options& options, const DocumentJob& job, CliPort& port, DocumentOutput& output) {
  DocumentRun run;
  IntegrityCheckResult result;
  run.status = OnSession(port, options, job.document, [&](Session& session) { result = CheckIntegrity(session); });
  if (run.status == kExitOk) run.status = result.Trusted() ? kExitOk : kExitProblem;
  if (WantsJson(options)) {
    run.json = JsonText(CheckJson(job.document, result, port.messages()), port, job, run.status);
  } else {
    for (const FieldVerdict& field : result.fields) {
      output.Out(Printf("%s: %s\n", PrintableText(field.field).c_str(),
                        field.verified ? "verified" : "NOT verified"));
      if (!field.coverageNote.empty()) output.Out("  " + field.coverageNote + "\n");
    }
  }
  return run;
}

}  // namespace

DocumentRun RunDocument(const Options& options, const DocumentJob& job,
                        const std::optional<SecretText>& password, DocumentOutput& output) {
  // Check needs no key, and never asks for one.
  const std::optional<SecretText> noPassword;
  CliPort port(PortSetup(options, job, options.command == Command::Check ? noPassword : password), output);
  DocumentRun run;
  switch (options.command) {
    case Command::Show: run = Show(options, job, port, output); break;
    case Command::Check: run = Check(options, job, port, output); break;
    case Command::Export:
    case Command::Render: run = WriteFiles(options, job, port, output); break;
  }
  run.stopped = port.stopped();
  return run;
}

int RunSingleDocument(const Options& options, const std::optional<SecretText>& password) {
  DocumentJob job;
  job.document = options.documents.front();
  if (options.out) {
    if (!MakeOutFolder(*options.out)) return kExitUsage;
    job.outFolder = *options.out;
  }
  DocumentOutput output = DocumentOutput::Direct();
  DocumentRun run = RunDocument(options, job, password, output);
  if (options.json) {
    std::printf("%s\n", run.json.c_str());
    std::fflush(stdout);
  }
  return run.status;
}

}  // namespace kv::cli

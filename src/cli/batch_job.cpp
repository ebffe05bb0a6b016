/*
 * Runs one document of a batch, either in this process through RunDocument or in a child process
 * that receives the same command and options as arguments. Run first turns an unreadable document
 * or a failed folder into a failure result, then chooses the path by options_.isolate. A run that
 * was stopped but reported success is marked as a problem. Every path returns a DocumentResult
 * with the status, JSON when --json or --jsonl is set, and the captured output chunks, which the
 * batch prints later.
 */
#include "cli/batch_job.h"

#include "base/bytes.h"
#include "cli/batch_limits.h"
#include "cli/commands.h"
#include "cli/isolated_run.h"
#include "cli/out_folders.h"
#include "cli/result_json.h"
#include "cli/stop_request.h"

namespace kv::cli {
namespace {

bool WantsJson(const Options& options) { return options.json || options.jsonl; }

const char* CommandName(Command command) {
  switch (command) {
    case Command::Show: return "show";
    case Command::Export: return "export";
    case Command::Check: return "check";
    case Command::Render: return "render";
  }
  return "";
}

}  // namespace

std::string BatchJob::MakeFolder(const FoundDocument& document, std::string& error) const {
  // No folder is made without --out or for an unreadable document; the layout defaults to
  // Document.
  if (!options_.out || !document.unreadable.empty()) return {};
  return MakeDocumentFolder(*options_.out, options_.layout.value_or(Layout::Document), document, error);
}

DocumentResult BatchJob::Run(const FoundDocument& document, const std::string& folder,
                             const std::string& folderError) const {
  // An unreadable document counts as a usage error and a folder that could not be made counts as a
  // problem; neither is run.
  if (!document.unreadable.empty()) return Failed(document, kExitUsage, document.unreadable);
  if (!folderError.empty()) return Failed(document, kExitProblem, folderError);
  DocumentResult result = options_.isolate ? RunIsolated(document, folder) : RunInProcess(document, folder);
  // A document left part-way is not done.
  if (result.stopped && result.status == kExitOk) result.status = kExitProblem;
  return result;
}

void BatchJob::Tidy(const std::string& folder) const {
  if (options_.out) RemoveIfEmpty(folder, *options_.out);
}

DocumentResult BatchJob::RunInProcess(const FoundDocument& document, const std::string& folder) const {
  DocumentJob job;
  job.document = document.path;
  job.outFolder = folder;
  job.jsonWithStatus = true;
  // The job checks the shared stop request while it runs, so a stop can end it part-way.
  job.stopRequested = StopRequest::Requested;
  // Output is kept as chunks instead of being printed, so the batch can print it in its own order.
  DocumentOutput output = DocumentOutput::Kept();
  DocumentRun run = RunDocument(options_, job, password_, output);
  return {document.path, run.status, std::move(run.json), output.TakeChunks(), run.stopped};
}

DocumentResult BatchJob::RunIsolated(const FoundDocument& document, const std::string& folder) const {
  // The child is the plain run on one document; its options are ours.
  std::vector<std::string> args{CommandName(options_.command)};
  if (options_.key) args.insert(args.end(), {"--key", *options_.key});
  std::string input;
  if (password_) {
    // The password reaches the child on its standard input, followed by a line feed, rather than
    // among its arguments.
    args.insert(args.end(), {"--password-file", "/dev/stdin"});
    // Built in place: a concatenated temporary would leave a copy behind.
    input.reserve(password_->size() + 1);
    input.append(password_->view());
    input.push_back('\n');
  }
  if (!folder.empty()) args.insert(args.end(), {"--out", folder});
  if (options_.graphs) args.push_back("--graphs");
  // --jsonl still asks the child for plain --json; the status is added here and the batch decides
  // the framing.
  if (WantsJson(options_)) args.push_back("--json");
  // "--" ends the options, so a document path starting with '-' is still taken as a path.
  args.insert(args.end(), {"--", document.path});

  // Limits that are not set fall back to 300 seconds and 2048 megabytes.
  IsolationLimits limits{options_.timeLimitSeconds.value_or(kDefaultTimeLimitSeconds),
                         options_.memoryLimitMegabytes.value_or(kDefaultMemoryLimitMegabytes)};
  IsolatedRun run = kv::cli::RunIsolated(args, input, limits);
  // The copy of the password in input is wiped as soon as the child has finished.
  kv::SecureWipe(input);
  if (!run.failure.empty()) {
    // When the run itself fails, whatever the child half wrote is removed, and its standard error
    // goes before the failure message.
    if (options_.out) RemoveHalfWritten(folder, *options_.out);
    DocumentResult result = Failed(document, kExitProblem, run.failure);
    if (!run.err.empty()) result.chunks.insert(result.chunks.begin(), {DocumentOutput::Stream::Err, run.err});
    return result;
  }
  DocumentResult result{document.path, run.status, {}, {}, false};
  if (WantsJson(options_)) {
    result.json = WithStatus(run.out, run.status);
    // When WithStatus gives an empty result, the document fails with kExitProblem.
    if (result.json.empty()) return Failed(document, kExitProblem, "its process printed no result");
  } else if (!run.out.empty()) {
    result.chunks.push_back({DocumentOutput::Stream::Out, std::move(run.out)});
  }
  if (!run.err.empty()) result.chunks.push_back({DocumentOutput::Stream::Err, std::move(run.err)});
  return result;
}

DocumentResult BatchJob::Failed(const FoundDocument& document, int status, const std::string& error) const {
  DocumentResult result{document.path, status, {}, {}, false};
  if (WantsJson(options_)) result.json = FailedDocumentJson(options_.command, document.path, status, error);
  // The message is kept as a standard error chunk even when JSON is wanted.
  result.chunks.push_back({DocumentOutput::Stream::Err, "keldravista-cli: " + error + "\n"});
  return result;
}

}  // namespace kv::cli

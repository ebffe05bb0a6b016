#pragma once
// The tool's commands on one document, each on its own session. They give
// the exit status: 0 done without an error or warning, 1 done with one (or
// stopped for want of a key), 2 a document that cannot be opened.
#include <functional>
#include <optional>
#include <string>

#include "base/secret.h"
#include "cli/document_output.h"
#include "cli/options.h"

namespace kv::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblem = 1;
inline constexpr int kExitUsage = 2;

// One document of a run and what belongs to it alone.
struct DocumentJob {
  std::string document;
  // export, render: the folder the files go to (made already).
  std::string outFolder;
  // The JSON object carries "status": the document's exit status.
  bool jsonWithStatus = false;
  // True once the user asked the run to stop.
  std::function<bool()> stopRequested;
};

struct DocumentRun {
  int status = kExitOk;
  // The command's JSON object when --json or --jsonl asked for one.
  std::string json;
  // Stopped part-way at the user's request.
  bool stopped = false;
};

// Runs the options' command on the job's document. Text goes to `output`;
// the JSON object is returned, not printed.
DocumentRun RunDocument(const Options& options, const DocumentJob& job,
                        const std::optional<SecretText>& password, DocumentOutput& output);

// The command with one document, printed as it goes: the tool's plain run.
int RunSingleDocument(const Options& options, const std::optional<SecretText>& password);

}  // namespace kv::cli

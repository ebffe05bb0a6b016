#pragma once
// One document of a batch, run on its own session (or in its own process
// with --isolate), with its output kept until the batch prints it.
#include <optional>
#include <string>
#include <vector>

#include "base/secret.h"
#include "cli/document_output.h"
#include "cli/document_walk.h"
#include "cli/options.h"

namespace kv::cli {

struct DocumentResult {
  std::string document;
  int status = 0;
  // The command's JSON object with "status", when JSON is wanted.
  std::string json;
  // Its text on standard output and error, in the order written.
  std::vector<DocumentOutput::Chunk> chunks;
  // Stopped part-way at the user's request.
  bool stopped = false;
};

class BatchJob {
 public:
  // Both are read by every worker and changed by none.
  BatchJob(const Options& options, const std::optional<SecretText>& password)
      : options_(options), password_(password) {}

  // Makes the document's folder for export and render, as the layout says;
  // empty with `error` set when it cannot be made. Called for each document
  // in input order, so that the names made unique follow that order.
  std::string MakeFolder(const FoundDocument& document, std::string& error) const;

  // Runs the document, writing into `folder` (from MakeFolder; empty when the
  // command writes no files). Safe to call from several threads at once.
  DocumentResult Run(const FoundDocument& document, const std::string& folder,
                     const std::string& folderError) const;
  // Removes the folder when nothing was written into it.
  void Tidy(const std::string& folder) const;

 private:
  DocumentResult RunInProcess(const FoundDocument& document, const std::string& folder) const;
  DocumentResult RunIsolated(const FoundDocument& document, const std::string& folder) const;
  DocumentResult Failed(const FoundDocument& document, int status, const std::string& error) const;

  const Options& options_;
  const std::optional<SecretText>& password_;
};

}  // namespace kv::cli

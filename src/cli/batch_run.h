#pragma once
// Several documents, or folders of them, in one run: worked on in parallel,
// printed per document in the order given (or, with --jsonl, one line each as
// it finishes), with one exit status for the whole batch.
#include <optional>
#include <string>

#include "base/secret.h"
#include "cli/options.h"

namespace kv::cli {

// Whether the options ask for a batch rather than the plain run on one
// document: several documents, a folder, --jsonl or --isolate.
bool IsBatch(const Options& options);

// The batch's exit status: 0 when every document gave 0, 2 when any could
// not be opened, else 1. A run stopped by the user counts the documents it
// never finished as 1.
int RunBatch(const Options& options, const std::optional<SecretText>& password);

}  // namespace kv::cli

#pragma once
// Where export and render put each document's files in a batch, so that the
// files of two documents never mix and nothing there is overwritten.
#include <string>

#include "cli/document_walk.h"
#include "cli/options.h"

namespace kv::cli {

// Makes --out when missing; false, with the reason on standard error, when
// it cannot be used.
bool MakeOutFolder(const std::string& out);

// Makes the folder for `document` below `out` as `layout` says and answers
// its path; empty with `error` set when it cannot be made. Document and Tree
// never reuse a folder that exists: a taken name gets -2, -3, ...
std::string MakeDocumentFolder(const std::string& out, Layout layout, const FoundDocument& document,
                               std::string& error);

// Removes what a document's process left half written when it was killed:
// the temporary files in the document's own folder (never in --out itself,
// which other documents may be writing into).
void RemoveHalfWritten(const std::string& folder, const std::string& out);

// Removes the folder made for a document when nothing was written into it.
void RemoveIfEmpty(const std::string& folder, const std::string& out);

}  // namespace kv::cli

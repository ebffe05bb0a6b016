#pragma once
// The documents of a batch: the paths given, and the PDF and TIFF files found
// in the folders given, recognised by their first bytes as the program opens
// them, whatever their names.
#include <optional>
#include <string>
#include <vector>

namespace kv::cli {

struct FoundDocument {
  std::string path;
  // The folder given that the document was found in; empty for a path given
  // as such. Export's tree layout keeps the path below it.
  std::string folderGiven;
  // Why the file could not be looked at (it was found in a folder but cannot
  // be read); empty when it can.
  std::string unreadable;
};

struct DocumentList {
  std::vector<FoundDocument> documents;
  // A folder given without -r, or one that cannot be listed: the run cannot
  // do what was asked.
  std::string error;
};

// The documents of `operands` in the order given; a folder's documents in
// name order, subfolders walked when `recursive`. A path given that is not a
// folder is taken as a document even when it is missing or not a PDF or
// TIFF: the command then reports it as it does for one document. A folder
// reached a second time (a symbolic link loop) is not walked again.
DocumentList CollectDocuments(const std::vector<std::string>& operands, bool recursive);

// Whether a path given names a folder (so a single operand is a batch).
bool IsFolder(const std::string& path);

}  // namespace kv::cli

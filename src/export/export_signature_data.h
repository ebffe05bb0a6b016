#pragma once
// "Export the signature data...": the record (.sdb) and the points (.csv) of
// every signature of the open document, into a folder the user picks.
#include <string>
#include <vector>

#include "app/session.h"

namespace kv {

struct ExportResult {
  bool folderChosen = false;
  std::string folder;
  int written = 0;  // signatures whose .sdb file was written
  int total = 0;    // signatures found
  std::vector<std::string> files;  // every file written, in order
};

ExportResult ExportSignatureData(Session& session);

}  // namespace kv

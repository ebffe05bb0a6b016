#pragma once
// "Export the signature data...": the record (.sdb) and the points (.csv) of
// every signature of the open document, into a folder the user picks.
#include <functional>
#include <string>
#include <vector>

#include "app/messenger.h"
#include "app/session.h"
#include "export/export_names.h"
#include "export/signature_files.h"

namespace kv {

struct ExportResult {
  bool folderChosen = false;
  std::string folder;
  std::size_t nameLimit = kDefaultFileNameBytes;  // bytes of a file name in that folder
  int written = 0;  // signatures whose .sdb file was written
  int total = 0;    // signatures found
  std::vector<std::string> files;  // every file written, in order
};

ExportResult ExportSignatureData(Session& session);

// What the export's walk does with each signature it could read: writes its
// files under `baseName` (folder, document, field name and number, without
// an extension) and notes them in `result`.
using SignatureWriter =
    std::function<void(Session& session, const std::string& baseName, ByteSpan record, ExportResult& result)>;

// The export's walk over the signatures of the open document, folder choice
// and messages included, writing each signature with `write`. `summary`: end
// with the message that tells how many were exported.
ExportResult ExportSignatures(Session& session, const SignatureWriter& write, bool summary);

// Tells the user of a file that could not be written (message 2029, not
// system-modal). True when the file is in place.
bool ReportFileWrite(const Messenger& messenger, const FileWriteResult& result);

}  // namespace kv

#pragma once
// "Export the signature data...": the record (.sdb) and the points (.csv) of
// every signature of the open document, into a folder the user picks.
#include <functional>
#include <string>
#include <vector>

#include "app/command_request.h"
#include "app/messenger.h"
#include "app/session.h"
#include "export/export_names.h"
#include "export/signature_files.h"

namespace kv {

// How the export ended. The user has been told already; callers never need
// to read a message back.
enum class ExportOutcome {
  Finished,      // every signature found was handed to the writer
  NoFolder,      // no folder was chosen: nothing was written
  NoDocument,    // nothing open
  NoSignatures,  // the document has no signature to export
  NoKey,         // no usable key: the key dialog was cancelled or the key refused
  Stopped,       // a signature that could not be read or decrypted ended the walk
  Cancelled,     // the user cancelled at a progress report; files written stay
};

struct ExportResult {
  ExportOutcome outcome = ExportOutcome::NoFolder;
  bool folderChosen = false;
  std::string folder;
  std::size_t nameLimit = kDefaultFileNameBytes;  // bytes of a file name in that folder
  int written = 0;  // signatures whose .sdb file was written
  int total = 0;    // signatures found
  std::vector<std::string> files;  // every file written, in order
};

// The export of `request`'s document with its key; the key dialog, when a
// signature needs a key the request lacks, adds one to the command's own copy.
ExportResult ExportSignatureData(Session& session, const CommandRequest& request);
inline ExportResult ExportSignatureData(Session& session) { return ExportSignatureData(session, session.Request()); }

// What the export's walk does with each signature it could read: writes its
// files under `baseName` (folder, document, field name and number, without
// an extension) and notes them in `result`.
using SignatureWriter =
    std::function<void(Session& session, const std::string& baseName, ByteSpan record, ExportResult& result)>;

// The export's walk over the signatures of `request`'s document, folder
// choice and messages included, writing each signature with `write`.
// `summary`: end with the message that tells how many were exported.
ExportResult ExportSignatures(Session& session, const CommandRequest& request, const SignatureWriter& write,
                              bool summary);

// Tells the user of a file that could not be written (message 2029, not
// system-modal). True when the file is in place.
bool ReportFileWrite(const Messenger& messenger, const FileWriteResult& result);

}  // namespace kv

#pragma once
// The export over each kind of source, on the command's own copy of the
// request (a key the dialog gives goes into it). Each adds to `result`, sets
// its outcome, and returns false when the command ends without a summary.
#include "export/export_signature_data.h"

namespace kv {

bool ExportSealFields(Session& session, CommandRequest& job, int count, const SignatureWriter& write,
                      ExportResult& result);
bool ExportFormFields(Session& session, const CommandRequest& job, const SignatureWriter& write,
                      ExportResult& result);
bool ExportTiffSignatures(Session& session, CommandRequest& job, const SignatureWriter& write,
                          ExportResult& result);

}  // namespace kv

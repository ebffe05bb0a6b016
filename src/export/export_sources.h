#pragma once
// The export over each kind of source; each adds to `result` and returns
// false when the command ends without a summary.
#include "export/export_signature_data.h"

namespace kv {

bool ExportSealFields(Session& session, int count, const SignatureWriter& write, ExportResult& result);
bool ExportFormFields(Session& session, const SignatureWriter& write, ExportResult& result);
void ExportTiffSignatures(Session& session, const SignatureWriter& write, ExportResult& result);

}  // namespace kv

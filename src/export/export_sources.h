#pragma once
// The export over each kind of source; each adds to `result` and returns
// false when the command ends without a summary.
#include "crypto/format_ciphers.h"
#include "export/export_signature_data.h"

namespace kv {

bool ExportSealFields(Session& session, int count, ExportResult& result);
bool ExportFormFields(Session& session, ExportResult& result);
void ExportTiffSignatures(Session& session, ExportResult& result);

// Writes the .sdb file, and the .csv file when that worked, under
// `baseName`; counts the signature as written when the .sdb file was.
void WriteSignatureFiles(Session& session, const std::string& baseName, ByteSpan record,
                         FormatCiphers& ciphers, ExportResult& result);

}  // namespace kv

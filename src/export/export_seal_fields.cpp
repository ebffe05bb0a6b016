// The export of the PDF seal component's fields with encrypted data.
#include "app/request_key.h"
#include "app/seal_field_source.h"
#include "biometric/signature_info.h"
#include "export/export_names.h"
#include "export/export_sources.h"

namespace kv {

bool ExportSealFields(Session& session, CommandRequest& job, int count, const SignatureWriter& write,
                      ExportResult& result) {
  // Set from the caller's count before the key check, so the total holds even when no key is
  // found.
  result.total = count;
  // Without a key nothing is exported. The false return keeps ExportSignatures from showing a
  // summary.
  if (!EnsureKey(session, job, false)) {
    result.outcome = ExportOutcome::NoKey;
    return false;
  }
  const std::string documentName = DocumentName(job.documentPath);
  CommandKeys keys(job.key.path, job.key.password.Copy(), session.formatKeys);
  SealFieldCursor cursor;
  for (int ordinal = 1; ordinal <= count; ++ordinal) {
    if (!session.port.Progress(ordinal - 1, count)) {
      result.outcome = ExportOutcome::Cancelled;
      break;
    }
    SealFieldSignature field =
        ReadEncryptedSealField(*session.pdfSeal, job.documentPath, ordinal, keys, cursor);
    // An empty record is reported as a key mismatch for this field only, and the loop goes on.
    if (field.record.empty()) {
      session.Tell(MessageId::KeyDoesNotMatchSignature, BoxIcon::Stop);
      continue;
    }
    // A field without its information document is passed over.
    std::string infoText;
    std::int32_t length = 0;
    // Field information is indexed from 0 while ordinals start at 1.
    if (!Succeeded(session.pdfSeal->GetFieldInfo(job.documentPath, infoText, ordinal - 1, length)) ||
        infoText.empty())
      continue;
    SignatureInfo info;
    ParseSignatureInfo(infoText, info);
    // The file name carries the ordinal but no field name. For example, the third field of doc.pdf
    // becomes folder/doc.pdf_003.
    write(session, ExportBaseName(result.folder, documentName, "", ordinal, result.nameLimit),
          field.record, result);
  }
  session.port.ReportProgress(count, count);
  return true;
}

}  // namespace kv

// The export of the PDF's signature form fields. Each field is decrypted the
// way the show command decrypts it: a field of the Standard method needs no
// key file.
#include "app/form_field_source.h"
#include "biometric/container.h"
#include "crypto/decrypt_field_data.h"
#include "export/export_names.h"
#include "export/export_sources.h"
#include "pdfscan/signature_field_record.h"

namespace kv {

bool ExportFormFields(Session& session, const CommandRequest& job, const SignatureWriter& write,
                      ExportResult& result) {
  std::optional<int> signatureFields = CountSignatureFormFields(session.documentEngine.get(), job.documentPath);
  // A missing count, from an engine that could not walk the document, and a count of 0 both end
  // the export as NoSignatures without failing it.
  if (signatureFields.value_or(0) == 0) {
    // Told only when the engine could walk the document and found none.
    if (signatureFields) session.Tell(MessageId::NoSignatureFields, BoxIcon::Information);
    result.outcome = ExportOutcome::NoSignatures;
    return true;
  }
  DocumentEngine& engine = *session.documentEngine;
  const std::string documentName = DocumentName(job.documentPath);
  CommandKeys keys(job.key.path, job.key.password.Copy(), session.formatKeys);
  const std::int32_t fields = engine.FormFieldCount();
  // Advanced only for fields that decrypt, so unsigned, hidden or unparsable fields leave no gap
  // in the numbers. A field that later fails ExtractSignData still uses up its number.
  int fieldCounter = 1;
  for (std::int32_t field = 1; field <= fields; ++field) {
    // Progress is reported before each field as field−1 of fields. A false answer stops the loop
    // with Cancelled, and the final report below still runs.
    if (!session.port.Progress(field - 1, fields)) {
      result.outcome = ExportOutcome::Cancelled;
      break;
    }
    if (!IsVisibleSignatureField(engine, field)) continue;
    std::string value = engine.FormFieldValue(field);
    if (value.size() <= 1) continue;  // not signed yet
    std::string name = engine.FormFieldName(field);
    // Counted as soon as it has a value, so fields that fail to parse or to yield sign data still
    // add to the total.
    ++result.total;

    SignatureFieldRecord record;
    Bytes encrypted;
    if (ParseDisplayFields(record, AsBytes(value), &encrypted) != kOk) {
      session.Tell(MessageId::ExportFailedFor, BoxIcon::Stop, {name});
      continue;
    }
    FieldDecryption decryption =
        DecryptFieldData(encrypted, record.XMLInfo, record.SDVersion, keys, session.padLibrary);
    // The failures above skip only their own field. A decryption failure instead ends the whole
    // export with Stopped and returns false, which also skips the final progress report.
    if (decryption.stage != DecryptStage::Done) {
      session.messenger().TellAll(decryption.messages);
      if (decryption.stage == DecryptStage::Decryption) session.Tell(MessageId::KeyDoesNotMatchDocument, BoxIcon::Stop);
      result.outcome = ExportOutcome::Stopped;
      return false;
    }
    std::string baseName = ExportBaseName(result.folder, documentName, name, fieldCounter++,
                                          result.nameLimit);

    int hwType = 0;
    std::string padSerial = "0";
    std::string machine;
    // This call acts as a check: a plaintext it cannot read is reported and not written.
    if (ExtractSignData(decryption.plaintext, hwType, padSerial, machine) != kOk) {
      session.Tell(MessageId::PrepareSignDataFailedFor, BoxIcon::Stop, {name});
      continue;
    }
    write(session, baseName, decryption.plaintext, result);
  }
  // Reached after a cancellation as well, so progress ends full either way.
  session.port.ReportProgress(fields, fields);
  return true;
}

}  // namespace kv

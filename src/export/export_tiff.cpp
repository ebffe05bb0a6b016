// The export of a TIFF's signatures.
#include "app/request_key.h"
#include "app/tiff_signature_source.h"
#include "export/export_names.h"
#include "export/export_sources.h"

namespace kv {

// Exports the open TIFF's signatures in order, from 1 to the count, asking for a key only when
// some signature is encrypted. The walk ends early on a cancel at a progress report or on a read
// that fails. It returns false only when no key could be had, so every other end gets the summary.
bool ExportTiffSignatures(Session& session, CommandRequest& job, const SignatureWriter& write,
                          ExportResult& result) {
  TiffSignatureCount count =
      CountTiffSignatures(session.tiffSeal.get(), session.tiffImage, session.tiffImage.PageCount());
  // A negative count is not added to the total, and the check below treats it as having no
  // signature.
  result.total = std::max(count.count, 0);
  if (count.count <= 0) {
    session.Tell(MessageId::NoSignatureFields, BoxIcon::Information);
    result.outcome = ExportOutcome::NoSignatures;
    return true;
  }
  if (count.anyEncrypted && !EnsureKey(session, job, false)) {
    result.outcome = ExportOutcome::NoKey;
    return false;
  }
  const std::string documentName = DocumentName(job.documentPath);
  // One key set serves every read of the walk.
  CommandKeys keys(job.key.path, job.key.password.Copy(), session.formatKeys);
  int modelNumber = 0;
  for (int ordinal = 1; ordinal <= count.count; ++ordinal) {
    // Reported before each read: ordinal 1 reports 0 of the count, so a cancel at the first report
    // writes nothing.
    if (!session.port.Progress(ordinal - 1, count.count)) {
      result.outcome = ExportOutcome::Cancelled;
      break;
    }
    TiffSignatureRead read =
        ReadTiffSignature(*session.tiffSeal, session.tiffImage, count, ordinal, keys, modelNumber);
    if (read.result != TiffReadResult::Ok) {
      // Once the document holds any encrypted signature, every read failure is worded as a key
      // mismatch.
      bool keyProblem = read.result == TiffReadResult::DecryptionFailed || count.anyEncrypted;
      session.Tell(keyProblem ? MessageId::KeyDoesNotMatchDocument : MessageId::NoSignatureFields,
                   keyProblem ? BoxIcon::Stop : BoxIcon::Information);
      // What was written before is still summed up.
      result.outcome = ExportOutcome::Stopped;
      break;
    }
    // A TIFF signature has no field name, so its file name is built from the document and the
    // ordinal only.
    write(session, ExportBaseName(result.folder, documentName, "", ordinal, result.nameLimit),
          read.record, result);
  }
  // Reached on every end of the loop, cancelled or stopped too.
  session.port.ReportProgress(count.count, count.count);
  return true;
}

}  // namespace kv

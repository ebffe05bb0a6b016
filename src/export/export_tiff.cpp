// The export of a TIFF's signatures.
#include "app/tiff_signature_source.h"
#include "export/export_names.h"
#include "export/export_sources.h"

namespace kv {

void ExportTiffSignatures(Session& session, const SignatureWriter& write, ExportResult& result) {
  TiffSignatureCount count =
      CountTiffSignatures(session.tiffSeal.get(), session.tiffImage, session.tiffImage.PageCount());
  result.total = std::max(count.count, 0);
  if (count.count <= 0) {
    session.Tell(MessageId::NoSignatureFields, BoxIcon::Information);
    return;
  }
  if (count.anyEncrypted && !NamesAFile(session.keyFilePath) && !session.LoadKey()) {
    // Ends without a summary, as nothing was written.
    return;
  }
  const std::string documentName = DocumentName(session.documentPath);
  CommandKeys keys(session.keyFilePath, session.keyPassword.Copy(), session.formatKeys);
  int modelNumber = 0;
  for (int ordinal = 1; ordinal <= count.count; ++ordinal) {
    if (!session.port.Progress(ordinal - 1, count.count)) break;
    TiffSignatureRead read =
        ReadTiffSignature(*session.tiffSeal, session.tiffImage, count, ordinal, keys, modelNumber);
    if (read.result != TiffReadResult::Ok) {
      bool keyProblem = read.result == TiffReadResult::DecryptionFailed || count.anyEncrypted;
      session.Tell(keyProblem ? MessageId::KeyDoesNotMatchDocument : MessageId::NoSignatureFields,
                   keyProblem ? BoxIcon::Stop : BoxIcon::Information);
      break;
    }
    write(session, ExportBaseName(result.folder, documentName, "", ordinal, result.nameLimit),
          read.record, result);
  }
  session.port.ReportProgress(count.count, count.count);
}

}  // namespace kv

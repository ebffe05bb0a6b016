/*
 * Drives the export of signatures. ExportSignatures asks for a folder and records it with its
 * file-name limit. It then picks seal fields, form fields or TIFF signatures by document type and
 * hands each decrypted record to a writer callback. ExportSignatureData's writer stores each
 * record as an .sdb file and then a .csv file, with one FormatCiphers shared by all records.
 * ReportFileWrite turns a failed write into a message.
 */
#include "export/export_signature_data.h"

#include "app/seal_field_source.h"
#include "base/ini_file.h"
#include "crypto/format_ciphers.h"
#include "export/export_names.h"
#include "export/export_sources.h"
#include "export/signature_files.h"

namespace kv {
namespace {

// The .sdb file, and the .csv file when that worked; the signature counts as
// written when its .sdb file was.
void WriteSignatureFiles(Session& session, const std::string& baseName, ByteSpan record,
                         FormatCiphers& ciphers, ExportResult& result) {
  const Messenger messenger = session.messenger();
  FileWriteResult sdb = WriteSdbFile(baseName + ".sdb", record);
  // When the .sdb file is not in place, no .csv is attempted and the signature is not counted as
  // written.
  if (!ReportFileWrite(messenger, sdb)) return;
  result.files.push_back(sdb.path);
  FileWriteResult csv = WriteCsvFile(baseName + ".csv", record, &ciphers);
  if (ReportFileWrite(messenger, csv)) result.files.push_back(csv.path);
  ++result.written;
}

}  // namespace

bool ReportFileWrite(const Messenger& messenger, const FileWriteResult& result) {
  if (result.outcome == FileWriteResult::Outcome::Failed)
    messenger.Tell(MessageId::SignDataNotStored, BoxIcon::Exclamation, {}, false);
  // The message depends on the Failed outcome alone, and the return value on InPlace. Callers list
  // the file only when this returns true.
  return result.InPlace();
}

ExportResult ExportSignatureData(Session& session, const CommandRequest& request) {
  // One point cipher for every record of the export.
  FormatCiphers ciphers(session.formatKeys);
  return ExportSignatures(
      session, request,
      [&ciphers](Session& s, const std::string& baseName, ByteSpan record, ExportResult& result) {
        WriteSignatureFiles(s, baseName, record, ciphers, result);
      },
      true);
}

ExportResult ExportSignatures(Session& session, const CommandRequest& request, const SignatureWriter& write,
                              bool summary) {
  ExportResult result;
  std::string folder = HomeFolder();
  if (session.port.PickFolder(LoadString(MessageId::SelectExportFolder, session.options.language), folder) !=
      FolderAnswer::Ok)
    return result;
  result.folderChosen = true;
  result.folder = folder;
  result.nameLimit = FileNameLimit(folder);
  result.outcome = ExportOutcome::Finished;

  // The request with the key the dialog may add.
  CommandRequest job = request;
  bool completed = true;
  if (session.isPdfDocument) {
    std::optional<int> sealFields =
        CountEncryptedSealFields(session.pdfSeal.get(), job.documentPath, session.messenger());
    // An empty optional compares as not greater than 0, so a failed count falls back to the form
    // fields, just as a count of 0 does.
    completed = sealFields > 0 ? ExportSealFields(session, job, *sealFields, write, result)
                               : ExportFormFields(session, job, write, result);
  } else if (session.isTiffDocument) {
    completed = ExportTiffSignatures(session, job, write, result);
  } else {
    result.outcome = ExportOutcome::NoDocument;
  }

  // Shows written against total; for example, 2 of 3 when one .sdb file failed. It is skipped when
  // a step returned false or nothing was written.
  if (summary && completed && result.written > 0)
    session.Tell(MessageId::ExportSummary, BoxIcon::Information, {result.written, result.total});
  return result;
}

}  // namespace kv

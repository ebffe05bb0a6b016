#include "export/export_signature_data.h"

#include "app/seal_field_source.h"
#include "base/ini_file.h"
#include "export/export_sources.h"
#include "export/signature_files.h"

namespace kv {
namespace {

constexpr int kFolderPrompt = 2030;
constexpr int kSummary = 2036;

}  // namespace

void WriteSignatureFiles(Session& session, const std::string& baseName, ByteSpan record,
                         FormatCiphers& ciphers, ExportResult& result) {
  Messenger messenger = session.messenger();
  if (WriteSdbFile(baseName + ".sdb", record, messenger) != 0) return;
  result.files.push_back(baseName + ".sdb");
  if (WriteCsvFile(baseName + ".csv", record, messenger, &ciphers) == 0)
    result.files.push_back(baseName + ".csv");
  ++result.written;
}

ExportResult ExportSignatureData(Session& session) {
  ExportResult result;
  std::string folder = HomeFolder();
  if (session.port.PickFolder(LoadString(kFolderPrompt, session.options.language), folder) !=
      FolderAnswer::Ok)
    return result;
  result.folderChosen = true;
  result.folder = folder;

  bool summary = true;
  if (session.isPdfDocument) {
    int sealFields = CountEncryptedSealFields(session.pdfSeal.get(), session.documentPath);
    summary = sealFields > 0 ? ExportSealFields(session, sealFields, result)
                             : ExportFormFields(session, result);
  }
  if (session.isTiffDocument) ExportTiffSignatures(session, result);

  if (summary && result.written > 0)
    session.Tell(kSummary, BoxIcon::Information, {result.written, result.total});
  return result;
}

}  // namespace kv

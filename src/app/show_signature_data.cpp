#include "app/show_signature_data.h"

#include <cctype>

#include "app/form_field_source.h"
#include "app/seal_field_source.h"
#include "app/show_signature_roads.h"

namespace kv {
namespace {

bool EndsWithPem(std::string_view path) {
  if (path.size() < 3) return false;
  std::string_view tail = path.substr(path.size() - 3);
  return std::tolower(static_cast<unsigned char>(tail[0])) == 'p' &&
         std::tolower(static_cast<unsigned char>(tail[1])) == 'e' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'm';
}

void ShowPdf(Session& session) {
  std::optional<int> sealFields =
      CountEncryptedSealFields(session.pdfSeal.get(), session.documentPath, session.messenger());
  if (sealFields > 0) {
    ShowSealFields(session, *sealFields);
    return;
  }
  if (CountSignatureFormFields(session.documentEngine.get(), session.documentPath) == 0) {
    session.Tell(MessageId::NoSignatureFields, BoxIcon::Information);
    return;
  }
  // Also for a document the engine cannot walk: that road then ends at once.
  ShowFormFields(session);
}

}  // namespace

void MarkField(Session& session, const FieldMark& mark) {
  if (session.documentView)
    session.documentView->MarkField(mark.page, mark.rect.left, mark.rect.top, mark.rect.right,
                                    mark.rect.bottom, 1);
}

void ClearFieldMark(Session& session) {
  if (session.documentView) session.documentView->ClearFieldMark();
}

void ShowSignatureData(Session& session) {
  if (session.documentPath.empty() || !session.documentLoaded) {
    session.Tell(MessageId::NoDocumentLoaded, BoxIcon::Information);
    return;
  }
  if (session.isPdfDocument) {
    if (!NamesAFile(session.keyFilePath) && !session.LoadKey()) return;
    // A PEM key has no password; any other key without one is asked again.
    if (session.keyPassword.empty() && !EndsWithPem(session.keyFilePath) && !session.LoadKey())
      return;
    ShowPdf(session);
  } else if (session.isTiffDocument) {
    TiffSignatureCount count =
        CountTiffSignatures(session.tiffSeal.get(), session.tiffImage, session.tiffImage.PageCount());
    if (count.count <= 0) {
      session.Tell(MessageId::NoSignatureFields, BoxIcon::Information);
    } else {
      if (!NamesAFile(session.keyFilePath) && count.anyEncrypted && !session.LoadKey())
        return;
      ShowTiffSignatures(session, count);
    }
  }
  ClearFieldMark(session);
}

}  // namespace kv

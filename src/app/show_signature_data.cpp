/*
 * Runs the show command: it checks that a document is loaded and makes sure the request carries a
 * usable key. PDF documents go to the seal walk or the form-field walk, and TIFF documents go to
 * the TIFF walk. It works on a copy of the request, so a key chosen in the dialog stays with this
 * command. It also holds the mark helpers the walks use, which do nothing without a document view.
 */
#include "app/show_signature_data.h"

#include "app/form_field_source.h"
#include "app/request_key.h"
#include "app/seal_field_source.h"
#include "app/show_signature_roads.h"

namespace kv {
namespace {

ShowResult ShowPdf(Session& session, const CommandRequest& job) {
  std::optional<int> sealFields =
      CountEncryptedSealFields(session.pdfSeal.get(), job.documentPath, session.messenger());
  // A nullopt count compares as not greater than 0, so a missing or failing seal component falls
  // through to the form fields.
  if (sealFields > 0) return ShowSealFields(session, job, *sealFields);
  if (CountSignatureFormFields(session.documentEngine.get(), job.documentPath) == 0) {
    session.Tell(MessageId::NoSignatureFields, BoxIcon::Information);
    return {ShowOutcome::NoSignatures};
  }
  // Also for a document the engine cannot walk: that road then ends at once.
  return ShowFormFields(session, job);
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

ShowResult ShowSignatureData(Session& session, const CommandRequest& request) {
  if (request.documentPath.empty() || !session.documentLoaded) {
    session.Tell(MessageId::NoDocumentLoaded, BoxIcon::Information);
    return {ShowOutcome::NoDocument};
  }
  // The request with the key the dialog may add.
  CommandRequest job = request;
  ShowResult result;
  if (session.isPdfDocument) {
    if (!EnsureKey(session, job, false)) return {ShowOutcome::NoKey};
    // A PEM key has no password; any other key without one is asked again.
    if (!EnsureKey(session, job, true)) return {ShowOutcome::NoKey};
    result = ShowPdf(session, job);
  } else if (session.isTiffDocument) {
    TiffSignatureCount count =
        CountTiffSignatures(session.tiffSeal.get(), session.tiffImage, session.tiffImage.PageCount());
    if (count.count <= 0) {
      session.Tell(MessageId::NoSignatureFields, BoxIcon::Information);
      result.outcome = ShowOutcome::NoSignatures;
    } else {
      // TIFF signatures ask for a key only when one of them is encrypted, and no password is
      // demanded.
      if (count.anyEncrypted && !EnsureKey(session, job, false)) return {ShowOutcome::NoKey};
      result = ShowTiffSignatures(session, job, count);
    }
  }
  // The mark is cleared on every path that reaches here, including NoSignatures.
  ClearFieldMark(session);
  return result;
}

}  // namespace kv

// The show command over the TIFF component's signatures, page by page.
#include "app/show_signature_dialog.h"
#include "app/show_signature_roads.h"

namespace kv {

ShowResult ShowTiffSignatures(Session& session, const CommandRequest& job, const TiffSignatureCount& count) {
  CommandKeys keys(job.key.path, job.key.password.Copy(), session.formatKeys);
  // One modelNumber is kept for the whole walk and passed to every read.
  int modelNumber = 0;
  ShowResult shown;
  for (int ordinal = 1; ordinal <= count.count; ++ordinal) {
    if (!session.port.Progress(ordinal - 1, count.count)) return {ShowOutcome::Cancelled, shown.shown};
    TiffSignatureRead read =
        ReadTiffSignature(*session.tiffSeal, session.tiffImage, count, ordinal, keys, modelNumber);
    if (read.placeKnown) MarkField(session, read.place);
    // When any signature is encrypted, an unreadable one is treated as a key mismatch, and the
    // walk stops after clearing the mark.
    if (read.result == TiffReadResult::DecryptionFailed ||
        (read.result == TiffReadResult::Unreadable && count.anyEncrypted)) {
      session.Tell(MessageId::KeyDoesNotMatchDocument, BoxIcon::Stop);
      ClearFieldMark(session);
      return {ShowOutcome::Stopped, shown.shown};
    }
    // With no encrypted signatures, an unreadable one stops the walk with the no-fields message.
    if (read.result == TiffReadResult::Unreadable) {
      session.Tell(MessageId::NoSignatureFields, BoxIcon::Information);
      return {ShowOutcome::Stopped, shown.shown};
    }
    SignatureView view;
    view.info = std::move(read.info);
    view.record = std::move(read.record);
    view.showStats = job.showStats;
    const ViewResult result = ShowSignatureDialog(session, std::move(view));
    // The signature is counted once its dialog closes, so a Cancel returns a count that includes
    // it.
    ++shown.shown;
    ClearFieldMark(session);
    if (result == ViewResult::Cancel) return {ShowOutcome::Cancelled, shown.shown};
  }
  // Full progress is reported only after every ordinal has been shown.
  session.port.ReportProgress(count.count, count.count);
  return shown;
}

}  // namespace kv

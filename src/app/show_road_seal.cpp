// The show command over the PDF seal component's fields with encrypted data.
#include "app/seal_field_source.h"
#include "app/show_signature_dialog.h"
#include "app/show_signature_roads.h"
#include "biometric/signature_info.h"

namespace kv {

ShowResult ShowSealFields(Session& session, const CommandRequest& job, int count) {
  CommandKeys keys(job.key.path, job.key.password.Copy(), session.formatKeys);
  SealFieldCursor cursor;
  ShowResult shown;
  for (int ordinal = 1; ordinal <= count; ++ordinal) {
    if (!session.port.Progress(ordinal - 1, count)) return {ShowOutcome::Cancelled, shown.shown};
    SealFieldSignature field =
        ReadEncryptedSealField(*session.pdfSeal, job.documentPath, ordinal, keys, cursor);
    if (!field.queryFailed) MarkField(session, field.found ? field.place : FieldMark{-1, {}});

    // Each field starts from empty texts: a field without information must
    // not show the user and machine of the field before it.
    SignatureView view;
    std::string infoText;
    std::int32_t length = 0;
    if (Succeeded(session.pdfSeal->GetFieldInfo(job.documentPath, infoText, ordinal - 1, length)) &&
        !infoText.empty())
      ParseSignatureInfo(infoText, view.info);
    if (view.info.padType.empty()) view.info.padType = FormatText("HW-Type: %d", {field.hwType});

    view.record = std::move(field.record);
    view.secondMode = 1;
    view.showStats = job.showStats;
    const ViewResult result = ShowSignatureDialog(session, std::move(view));
    ++shown.shown;
    ClearFieldMark(session);
    if (result == ViewResult::Cancel) return {ShowOutcome::Cancelled, shown.shown};
  }
  session.port.ReportProgress(count, count);
  return shown;
}

}  // namespace kv

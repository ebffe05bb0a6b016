// The show command over the TIFF component's signatures, page by page.
#include "app/show_signature_dialog.h"
#include "app/show_signature_roads.h"

namespace kv {

void ShowTiffSignatures(Session& session, const TiffSignatureCount& count) {
  CommandKeys keys(session.keyFilePath, session.keyPassword);
  int modelNumber = 0;
  for (int ordinal = 1; ordinal <= count.count; ++ordinal) {
    TiffSignatureRead read =
        ReadTiffSignature(*session.tiffSeal, session.tiffImage, count, ordinal, keys, modelNumber);
    if (read.placeKnown) MarkField(session, read.place);
    if (read.result == TiffReadResult::DecryptionFailed ||
        (read.result == TiffReadResult::Unreadable && count.anyEncrypted)) {
      session.Tell(MessageId::KeyDoesNotMatchDocument, BoxIcon::Stop);
      ClearFieldMark(session);
      return;
    }
    if (read.result == TiffReadResult::Unreadable) {
      session.Tell(MessageId::NoSignatureFields, BoxIcon::Information);
      return;
    }
    SignatureView view;
    view.info = std::move(read.info);
    view.record = std::move(read.record);
    view.showStats = session.showStats;
    int result = ShowSignatureDialog(session, std::move(view));
    ClearFieldMark(session);
    if (result == kViewCancel) return;
  }
}

}  // namespace kv

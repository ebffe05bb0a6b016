#include "app/show_signature_dialog.h"

#include "biometric/point_decoder.h"

namespace kv {

int ShowSignatureDialog(Session& session, SignatureView view) {
  view.compare = false;
  view.reference.clear();
  int result = session.port.ShowSignature(view);
  if (result != kViewCaptureRequested) return result;

  std::optional<Bytes> reference = session.port.CaptureReference();
  if (!reference) return kViewCancel;
  session.referenceSignature = *reference;
  // The pad type follows the signature just captured.
  DecodedRecord decoded = DecodeRecord(*reference);
  session.configuredPadType = decoded.status == kOk ? decoded.data.hwType : -1;

  view.compare = true;
  view.reference = std::move(*reference);
  return session.port.ShowSignature(view);
}

}  // namespace kv

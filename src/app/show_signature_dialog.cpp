#include "app/show_signature_dialog.h"

#include "app/reference_capture.h"

namespace kv {

int ShowSignatureDialog(Session& session, SignatureView view) {
  view.compare = false;
  view.reference.clear();
  view.padConfigured = session.PadConfigured();
  view.formatKeys = &session.formatKeys;
  int result = session.port.ShowSignature(view);
  if (result != kViewCaptureRequested) return result;

  if (!CaptureReference(session)) return kViewCancel;
  view.compare = true;
  view.reference = session.referenceSignature;
  return session.port.ShowSignature(view);
}

}  // namespace kv

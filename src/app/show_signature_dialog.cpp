#include "app/show_signature_dialog.h"

#include "app/reference_capture.h"

namespace kv {

ViewResult ShowSignatureDialog(Session& session, SignatureView view) {
  view.compare = false;
  view.reference.clear();
  view.padConfigured = session.PadConfigured();
  view.formatKeys = &session.formatKeys;
  const ViewResult result = session.port.ShowSignature(view);
  if (result != ViewResult::CaptureRequested) return result;

  if (!CaptureReference(session)) return ViewResult::Cancel;
  view.compare = true;
  view.reference = session.referenceSignature;
  // The comparison layout has no capture button; only Cancel stops the walk.
  return session.port.ShowSignature(view) == ViewResult::Cancel ? ViewResult::Cancel : ViewResult::Next;
}

}  // namespace kv

#pragma once
// One signature in the viewing dialog, and the reference capture that the
// dialog may ask for before showing it beside a fresh signature.
#include "app/session.h"

namespace kv {

// The dialog's result: Next or Cancel (also when a requested capture fails,
// so the walk stops); never CaptureRequested.
ViewResult ShowSignatureDialog(Session& session, SignatureView view);

}  // namespace kv

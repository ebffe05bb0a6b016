#pragma once
// One signature in the viewing dialog, and the reference capture that the
// dialog may ask for before showing it beside a fresh signature.
#include "app/session.h"

namespace kv {

// The dialog's result: kViewNext or kViewCancel (also when a requested
// capture fails, so the walk stops).
int ShowSignatureDialog(Session& session, SignatureView view);

}  // namespace kv

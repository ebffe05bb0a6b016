#pragma once
// The key a running command decrypts with: the one its request names, or,
// when that will not do, the one the operator chooses in the key dialog,
// which goes into the command's own copy of the request.
#include "app/session.h"

namespace kv {

// The key dialog when `job` has no key (or, with `needsPassword`, none with a
// password; a PEM key never has one); false when the user gave none that
// holds.
bool EnsureKey(Session& session, CommandRequest& job, bool needsPassword);

}  // namespace kv

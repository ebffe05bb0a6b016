#pragma once
// "Show the signature data...": every signature of the open document in
// turn, decrypted and decoded, with its field marked in the document view,
// until the last one or until the user cancels.
#include "app/session.h"

namespace kv {

void ShowSignatureData(Session& session);

}  // namespace kv

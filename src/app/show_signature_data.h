#pragma once
// "Show the signature data...": every signature of the open document in
// turn, decrypted and decoded, with its field marked in the document view,
// until the last one or until the user cancels.
#include "app/command_outcomes.h"
#include "app/session.h"

namespace kv {

ShowResult ShowSignatureData(Session& session, const CommandRequest& request);
inline ShowResult ShowSignatureData(Session& session) { return ShowSignatureData(session, session.Request()); }

}  // namespace kv

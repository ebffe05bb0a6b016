#pragma once
// "Check the document integrity..." (command 1004) on the session's document.
#include "app/check_integrity.h"
#include "app/session.h"

namespace kv {

IntegrityCheckResult CheckIntegrity(Session& session, const CommandRequest& request);
inline IntegrityCheckResult CheckIntegrity(Session& session) { return CheckIntegrity(session, session.Request()); }

}  // namespace kv

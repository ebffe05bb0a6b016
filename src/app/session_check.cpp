/*
 * Copies the session's document state, components and format keys into an IntegrityCheckContext,
 * then runs the context-based check through the session's port.
 */
#include "app/session_check.h"

namespace kv {

IntegrityCheckResult CheckIntegrity(Session& session, const CommandRequest& request) {
  IntegrityCheckContext context;
  // The path comes from the request, while the loaded and type flags come from the session as it
  // stands now.
  context.documentPath = request.documentPath;
  context.documentLoaded = session.documentLoaded;
  context.isPdfDocument = session.isPdfDocument;
  context.isTiffDocument = session.isTiffDocument;
  context.documentEngine = session.documentEngine.get();
  context.tiffSeal = session.tiffSeal.get();
  context.tiffImage = &session.tiffImage;
  context.language = session.options.language;
  context.formatKeys = &session.formatKeys;
  return CheckIntegrity(context, session.port);
}

}  // namespace kv

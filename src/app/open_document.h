#pragma once
// "Open the PDF/TIFF...": the chosen file is opened by its content, not its
// name; a TIFF that carries a PDF is replaced by that PDF, written beside it.
#include "app/command_outcomes.h"
#include "app/session.h"

namespace kv {

OpenResult OpenDocument(Session& session);

}  // namespace kv

#pragma once
// "render": each signature of the open document that decrypts, drawn as the
// viewing dialog draws it, into an SVG file of its own. The export's walk, so
// names, folder choice and messages are the export's.
#include "export/export_signature_data.h"

namespace kv {

// Files are named as the export names them, with ".svg", and always made new:
// a taken name gets the next free "-2", "-3", ... after it.
ExportResult RenderSignatures(Session& session);

}  // namespace kv

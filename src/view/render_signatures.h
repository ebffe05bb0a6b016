#pragma once
// "render": each signature of the open document that decrypts, drawn as the
// viewing dialog draws it, into an SVG file of its own. The export's walk, so
// names, folder choice and messages are the export's.
#include "export/export_signature_data.h"

namespace kv {

// Files are named as the export names them, with ".svg", and always made new:
// a taken name gets the next free "-2", "-3", ... after it. `withGraphs`:
// each signature's seven graphs follow as SVG files with their series as CSV,
// named with the graph after the signature's name ("-velocity-t.svg", ...).
ExportResult RenderSignatures(Session& session, bool withGraphs = false);

}  // namespace kv

#pragma once
// Signature form fields read through the document engine: the fields whose
// value is the source text of a signature dictionary.
#include <string>

#include "components/document_engine.h"

namespace kv {

// Loads `path` into the engine for a walk over its fields: kOk (0), or -2
// for a path of fewer than 4 characters, -3 without an engine, -4 when the
// document does not load or cannot be read.
int PrepareFormFields(DocumentEngine* engine, const std::string& path);

// The number of signature form fields; the negative codes of
// PrepareFormFields when the document cannot be walked.
int CountSignatureFormFields(DocumentEngine* engine, const std::string& path);

// A field the walks visit: a signature field shown on a page.
bool IsVisibleSignatureField(DocumentEngine& engine, std::int32_t field);

}  // namespace kv

#pragma once
// Signature form fields read through the document engine: the fields whose
// value is the source text of a signature dictionary.
#include <optional>
#include <string>

#include "components/document_engine.h"

namespace kv {

// Whether a walk over a document's form fields can start, and why not.
enum class FieldWalk { Ready, NoFilePath, NoEngine, NotLoaded };

// Loads `path` into the engine for a walk over its fields. NotLoaded when the
// document does not load or its fields cannot be read.
FieldWalk PrepareFormFields(DocumentEngine* engine, const std::string& path);

// The number of signature form fields; nullopt when the document cannot be
// walked.
std::optional<int> CountSignatureFormFields(DocumentEngine* engine, const std::string& path);

// A field the walks visit: a signature field shown on a page.
bool IsVisibleSignatureField(DocumentEngine& engine, std::int32_t field);

}  // namespace kv

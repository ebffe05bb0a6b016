#pragma once
// Where a form field stands on its page as displayed, asked of a document
// engine: the page and the rectangle that the document view marks.
#include <optional>

#include "components/document_engine.h"
#include "components/field_mark.h"

namespace kv {

// Nothing when the field has no widget on a page. Leaves the engine measuring
// from the top-left corner.
std::optional<FieldMark> FieldRectangle(DocumentEngine& engine, std::int32_t field);

}  // namespace kv

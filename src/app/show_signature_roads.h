#pragma once
// The three ways the show command reaches signatures: the PDF seal
// component's encrypted fields, the PDF's signature form fields, and the
// TIFF component's signatures.
#include "app/session.h"
#include "app/tiff_signature_source.h"
#include "components/field_mark.h"

namespace kv {

void ShowSealFields(Session& session, int count);
void ShowFormFields(Session& session);
void ShowTiffSignatures(Session& session, const TiffSignatureCount& count);

// The document view's field mark, when the session has a view.
void MarkField(Session& session, const FieldMark& mark);
void ClearFieldMark(Session& session);

}  // namespace kv

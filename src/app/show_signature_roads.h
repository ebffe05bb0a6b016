#pragma once
// The three ways the show command reaches signatures: the PDF seal
// component's encrypted fields, the PDF's signature form fields, and the
// TIFF component's signatures. Each reports its place among the signatures
// to the port before it shows one, and ends when the answer is to stop.
#include "app/command_outcomes.h"
#include "app/session.h"
#include "app/tiff_signature_source.h"
#include "components/field_mark.h"

namespace kv {

ShowResult ShowSealFields(Session& session, const CommandRequest& job, int count);
ShowResult ShowFormFields(Session& session, const CommandRequest& job);
ShowResult ShowTiffSignatures(Session& session, const CommandRequest& job, const TiffSignatureCount& count);

// The document view's field mark, when the session has a view.
void MarkField(Session& session, const FieldMark& mark);
void ClearFieldMark(Session& session);

}  // namespace kv

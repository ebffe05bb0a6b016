#pragma once
// Signatures of the PDF seal component: the fields whose stored record is
// still encrypted, found by their ordinal among such fields and decrypted with
// the operator's key. Shared by the show and the export commands.
#include <optional>
#include <string>

#include "app/messenger.h"
#include "base/bytes.h"
#include "components/field_mark.h"
#include "components/pdf_seal.h"
#include "crypto/command_keys.h"

namespace kv {

// Each field's record is decrypted on its own, and any number of fields may
// share one record that takes seconds to decrypt. Real documents carry a few
// signatures; a form signed on every page of a long contract stays far below
// this. Fields beyond it are not read.
inline constexpr int kMaxSealFields = 200;

// The number of seal fields whose record has FLAG_ENCRYPTED among the first
// kMaxSealFields (message 2100 when the document has more); nullopt when the
// component is missing or one of its calls fails.
std::optional<int> CountEncryptedSealFields(PdfSeal2* seal, const std::string& path, const Messenger& messenger);

struct SealFieldSignature {
  bool queryFailed = false;  // a component call failed while looking
  bool found = false;        // the ordinal-th such field exists
  FieldMark place;           // its page and rectangle when found
  Bytes record;              // decrypted; empty when anything failed
  int hwType = 0;
};

// Where a walk over the fields stands, so that reading them in order asks
// the component about each field once rather than from the first each time.
struct SealFieldCursor {
  std::int32_t fields = -1;  // the component's field count, once asked
  std::int32_t nextIndex = 0;
  int seen = 0;  // fields with encrypted data before nextIndex
};

// The `ordinal`-th (from 1) field with encrypted data: its place, and its
// record rebuilt from its own header, FLAG_ENCRYPTED cleared, followed by the
// payload decrypted with the command's key (RSA method).
SealFieldSignature ReadEncryptedSealField(PdfSeal2& seal, const std::string& path, int ordinal,
                                          CommandKeys& keys, SealFieldCursor& cursor);

// The record of a signature whose payload the RSA method decrypts: the
// header with FLAG_ENCRYPTED cleared followed by the plain payload. Empty
// when the record has no header or the payload does not decrypt.
Bytes DecryptRecordPayload(ByteSpan record, CommandKeys& keys);

}  // namespace kv

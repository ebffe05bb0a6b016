#pragma once
// The encrypted biometric data of one signature field and the texts that
// travel with it in the signature dictionary.
#include <string>

#include "base/bytes.h"
#include "doc_spec.h"
#include "keys.h"

namespace kv::signkit {

// The plaintext container of a dictionary field (Standard fields padded to 8).
Bytes FieldContainer(const FieldSpec& field);

// Encrypted data of a dictionary field by its method. Empty on failure.
Bytes EncryptFieldData(const FieldSpec& field, const KeyPair& pair, std::string* error);

// "/ValdroneCipheredData (…)" or "/zEVE_sigBioData <…>" and so on, one entry
// without the line feed.
std::string CipheredDataEntry(ValueForm form, ByteSpan data);

// The XML information text of a dictionary field ("" for none).
std::string XmlInfoText(const FieldSpec& field);

// Record of a PDF-component field: header with FLAG_ENCRYPTED, payload as
// PKCS #1 v1.5 blocks whose messages join to the plain payload.
Bytes EncryptedRecord(const RecordSpec& record, const KeyPair& pair);

// The SIGNATURE_INFO document of a PDF-component field.
std::string SignatureInfoXml(const FieldSpec& field);

// PDF date text D:YYYYMMDDhhmmss+00'00' of a signer time.
std::string PdfDate(const std::string& time);
// dd.mm.yyyy hh:mm:ss GMT of a signer time.
std::string DisplayTime(const std::string& time);

std::string XmlEscape(std::string_view text);

}  // namespace kv::signkit

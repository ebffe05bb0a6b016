#pragma once
// The encrypted biometric data of one signature field and the texts that
// travel with it in the signature dictionary.
#include <string>

#include "base/bytes.h"
#include "crypto/format_keys.h"
#include "description.h"
#include "keys.h"

namespace kv::signkit {

// The format keys the kit writes with (the built-in ones unless it was given
// others) enter each function that enciphers with one.

// The plaintext container of a dictionary field (Standard fields padded to 8).
Bytes FieldContainer(const FieldSpec& field, const FormatKeySettings& keys);

// What the pad-library method seals besides the container: a seed for its
// random numbers (so the blob repeats) and the document's SHA-256.
struct PadLibraryInputs {
  std::string randomSeed;
  Bytes documentSha256;
};

// Encrypted data of a dictionary field by its method: RSA blocks, Blowfish
// blocks, or for the pad-library method the text "<biometric>" + Base64 of
// the SD2 blob + "</biometric>". Empty on failure.
Bytes EncryptFieldData(const FieldSpec& field, const KeyPair& pair, const FormatKeySettings& keys,
                       const PadLibraryInputs& sd2, std::string* error);

// "/ValdroneCipheredData (…)" or "/zEVE_sigBioData <…>" and so on, one entry
// without the line feed.
std::string CipheredDataEntry(ValueForm form, ByteSpan data);

// The XML information text of a dictionary field ("" for none).
std::string XmlInfoText(const FieldSpec& field);

// Record of a PDF-component field: header with FLAG_ENCRYPTED, payload as
// PKCS #1 v1.5 blocks whose messages join to the plain payload.
Bytes EncryptedRecord(const RecordSpec& record, const KeyPair& pair, const FormatKeySettings& keys);

// The SIGNATURE_INFO document of a PDF-component field.
std::string SignatureInfoXml(const FieldSpec& field);

// PDF date text D:YYYYMMDDhhmmss+00'00' of a signer time.
std::string PdfDate(const std::string& time);
// dd.mm.yyyy hh:mm:ss GMT of a signer time.
std::string DisplayTime(const std::string& time);

std::string XmlEscape(std::string_view text);

}  // namespace kv::signkit

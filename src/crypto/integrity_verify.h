#pragma once
// Verification of one PDF signature field over its signed byte ranges. The
// verifiers read the ranges from the document file itself and write the digest
// they computed into the record's DocumentHash.
#include <cstdint>
#include <string>

#include "base/byte_progress.h"
#include "base/bytes.h"
#include "base/status.h"
#include "crypto/crypto_failure.h"
#include "crypto/format_keys.h"
#include "pdfscan/signature_field_record.h"

namespace kv {

// What a verifier found out; only 0 and 1 count as verified.
using VerificationStatus = std::int32_t;
inline constexpr VerificationStatus kSignatureIntact = 0;
// Intact, but the file goes on after the second range: appended after signing.
inline constexpr VerificationStatus kSignatureIntactAppended = 1;
inline constexpr VerificationStatus kSignatureMismatch = 2;
inline constexpr VerificationStatus kSignatureNotExamined = 4;

inline bool IsVerified(VerificationStatus status) {
  return status == kSignatureIntact || status == kSignatureIntactAppended;
}

// Reads the dictionary (clearing `record` first) and verifies the field with
// the verifier its sub-filter and entries call for. `verified` is cleared on
// entry and set when the signature holds. Every verifier reports the hashing
// of the signed ranges to `progress`; when it answers to stop, the field
// fails as unreadable ranges would.
Status ParseIntegrityFields(SignatureFieldRecord& record, const std::string& documentPath,
                            ByteSpan dictionary, bool& verified, const FormatKeySettings& formatKeys,
                            const CryptoFailureSink& failures, const ByteProgress& progress = {});

// "adbe.pkcs7.sha1": the message's signed content is the digest of the ranges
// (20 bytes SHA-1, 64 SHA-512, any other length SHA-256).
Status VerifyPkcs7Sha1(SignatureFieldRecord& record, const std::string& documentPath,
                       ByteSpan pkcs7, VerificationStatus& status,
                       const ByteProgress& progress = {});

// "adbe.pkcs7.detached": the ranges are the message's detached content.
Status VerifyPkcs7Detached(SignatureFieldRecord& record, const std::string& documentPath,
                           ByteSpan pkcs7, VerificationStatus& status,
                           const ByteProgress& progress = {});

// A bare DER certificate and a raw PKCS #1 v1.5 RSA signature (most
// significant byte first) in a DER OCTET STRING, over SHA-256, SHA-1 or
// SHA-512 of the ranges. A certificate, key or signature that cannot be read
// is handed to `failures`, once per digest tried.
Status VerifyWithCertificate(SignatureFieldRecord& record, const std::string& documentPath,
                             ByteSpan certificate, ByteSpan signature, VerificationStatus& status,
                             const CryptoFailureSink& failures, const ByteProgress& progress = {});

// No certificate and no PKCS #7: Contents holds the SHA-1 digest of the ranges
// enciphered with the own-format AES-256-CTR key and counter block of `formatKeys`.
Status VerifyOwnFormat(SignatureFieldRecord& record, const std::string& documentPath,
                       const FormatKeySettings& formatKeys, bool& verified,
                       const ByteProgress& progress = {});

}  // namespace kv

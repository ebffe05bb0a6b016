#pragma once
// Signature values over a document's signed byte ranges, in the forms the
// reader checks: PKCS #7 detached, PKCS #7 with a digest as signed content,
// certificate plus raw RSA signature, and the own encrypted-digest format;
// plus the whole-document hash behind "/valdroneCrypt (".
#include <ctime>
#include <functional>
#include <string>

#include "base/bytes.h"
#include "crypto/format_keys.h"
#include "keys.h"
#include "pdf_writer.h"

namespace kv::signkit {

enum class IntegrityKind { None, Pkcs7Detached, Pkcs7Sha1, CertRaw, OwnFormat };

struct IntegritySpec {
  IntegrityKind kind = IntegrityKind::None;
  int contentLength = 20;        // adbe.pkcs7.sha1: 20 SHA-1, 32 SHA-256, 64 SHA-512
  std::string rawDigest = "SHA256";  // certificate-plus-raw form: SHA1, SHA256 or SHA512
};

// Parses "none", "detached", "sha1", "sha1-32", "sha1-64", "certraw",
// "certraw-sha1", "certraw-sha512", "own". False for anything else.
bool ParseIntegrity(const std::string& text, IntegritySpec* out);

// The value that goes into /Contents (as hex) for `signedData`, the two signed
// ranges joined. Empty on failure.
Bytes IntegrityContents(const IntegritySpec& spec, const KeyPair& pair, const FormatKeySettings& keys,
                        ByteSpan signedData, std::time_t when);

// The /Filter and /SubFilter names written for a kind (without slashes).
std::string IntegrityFilter(const IntegritySpec& spec);
std::string IntegritySubFilter(const IntegritySpec& spec);

// Where a signature dictionary left room for its byte ranges and value.
struct ByteRangeSlot {
  std::size_t rangePos = 0;     // first byte inside the brackets of /ByteRange [ ]
  std::size_t rangeLen = 0;     // bytes available inside the brackets
  std::size_t contentsPos = 0;  // offset of '<' of /Contents
  std::size_t contentsHex = 0;  // hex digits between '<' and '>'
};

// Writes "/ByteRange [..]\n/Contents <0..0>\n" with room for `contentsBytes`.
ByteRangeSlot WriteByteRangeEntries(PdfFile& pdf, std::size_t contentsBytes);

// Fills the slot once the revision is complete: the ranges cover the file as
// it stands now, minus the /Contents string. `sign` gets the signed bytes.
bool FillByteRange(Bytes& file, const ByteRangeSlot& slot, const std::function<Bytes(ByteSpan)>& sign);

// The 128 bytes that stand in place of the whole-document hash while it is computed.
Bytes OwnHashFiller(const FormatKeySettings& keys);
// Replaces the first "/valdroneCrypt (" filler by the SHA-512 of the file.
bool FillOwnHash(Bytes& file, const FormatKeySettings& keys);

// Digest helpers on OpenSSL.
Bytes Digest(const char* md, ByteSpan data);

}  // namespace kv::signkit

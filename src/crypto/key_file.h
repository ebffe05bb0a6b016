#pragma once
// Private key files: PKCS #12 (.pfx, .p12) opened with a password, or PEM/KEY
// text holding an unencrypted PKCS #8 RSA key (Base64, with or without header
// lines). Key bytes handed out are the caller's to wipe (SecureWipe).
#include <cstddef>
#include <string>

#include "base/bytes.h"
#include "base/status.h"

namespace kv {

// Paths of fewer characters count as no key file at all.
inline constexpr std::size_t kMinKeyPathCharacters = 5;
// A key file is a few kilobytes; refusing anything above this bounds what a
// wrongly chosen file can make us allocate.
inline constexpr std::size_t kMaxKeyFileSize = 1024 * 1024;

// Reads the whole file into `bytes` and returns its size; 0 (and `bytes`
// empty) for a short path, a file that cannot be read, is not a regular file
// or is larger than kMaxKeyFileSize.
std::size_t ReadKeyFile(const std::string& path, Bytes& bytes);

// kOk when the bytes are a PKCS #12 file (at least 32 bytes), else kFail.
Status IsPfxBlob(ByteSpan bytes);

// Decodes PEM/KEY text into the DER of a PKCS #8 RSA private key whose modulus
// length is a multiple of 8 bytes. On kOk `bytes` holds the DER; on kFail it
// is left as it was.
Status ValidatePemKey(Bytes& bytes);

// kOk when the file holds a PKCS #12 file (isPfx true) or a usable PEM/KEY key
// (isPfx false).
Status ValidateKeyFile(const std::string& path, bool& isPfx);

// kOk when the password opens the PKCS #12 file, and at once for a PEM/KEY
// file (isPfx false), whose password is not used.
Status CheckKeyPassword(std::string_view password, const std::string& path, bool& isPfx);

// The key bytes for a decryption: the PKCS #12 file unchanged (isPfx true) or
// the decoded DER key (isPfx false). On kFail for a PEM/KEY file that does not
// decode, `key` still receives the file's bytes.
Status LoadKeyFile(const std::string& path, Bytes& key, bool& isPfx);

}  // namespace kv

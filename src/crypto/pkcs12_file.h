#pragma once
// PKCS #12 files on OpenSSL: recognising them, opening them with a password,
// and choosing the certificate and private key a decryption works with.
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/openssl_handles.h"

namespace kv {

// Makes the legacy PKCS #12 algorithms (RC2, 40-bit PBEs) available beside the
// default ones. Safe to call from anywhere, any number of times.
void EnsureLegacyAlgorithms();

// True when the bytes hold the outer PKCS #12 structure. Nothing is decrypted.
bool LooksLikePkcs12(ByteSpan bytes);

struct Pkcs12Certificate {
  X509Ptr certificate;
  std::string friendlyName;  // UTF-8; empty when the bag has none
};

struct Pkcs12Contents {
  std::vector<Pkcs12Certificate> certificates;  // in file order
  std::vector<EvpPkeyPtr> keys;                 // in file order
};

// Checks the password against the file's integrity MAC and decrypts every bag.
// An empty password also opens a file that was written without one. Fails for
// anything that is not PKCS #12, for a wrong password, and for files whose key
// derivations ask for an unreasonable number of iterations.
bool OpenPkcs12(ByteSpan bytes, std::string_view password, Pkcs12Contents& contents);

// The certificate whose key decrypts: the last one that carries a friendly
// name, or the first one when none does. Null for a file without certificates.
const Pkcs12Certificate* ChooseCertificate(const Pkcs12Contents& contents);

// The private key of the file that belongs to `certificate`, or null.
EVP_PKEY* FindPrivateKeyFor(const Pkcs12Contents& contents, X509* certificate);

}  // namespace kv

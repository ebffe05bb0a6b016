#pragma once
// Key pairs of the kit: an RSA key with a self-signed certificate, made with
// OpenSSL (deterministic under InstallSeededRandom) or read from PEM files,
// and written as PKCS #8 PEM, certificate PEM and PKCS #12.
#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "base/bytes.h"

namespace kv::signkit {

struct PkeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct X509Free {
  void operator()(X509* p) const { X509_free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;

struct KeyPair {
  PkeyPtr key;
  X509Ptr cert;
  explicit operator bool() const { return key && cert; }
};

// A new RSA key of `bits` with a self-signed certificate for `commonName`.
KeyPair GenerateKeyPair(int bits, const std::string& commonName);

// Reads a PEM private key; the certificate from `certPath` when given, else a
// self-signed one is made for the key. Sets `error` on failure.
KeyPair LoadKeyPair(const std::string& keyPath, const std::string& certPath, std::string* error);

// Writes DIR/NAME.key (PKCS #8 PEM), NAME.crt, NAME.p12 (friendly name NAME,
// protected by `password`) and NAME.password (the password and a line feed).
bool WriteKeyFiles(const KeyPair& pair, const std::string& dir, const std::string& name,
                   const std::string& password, std::string* error);

// Modulus length in bytes.
std::size_t ModulusBytes(const KeyPair& pair);

Bytes CertificateDer(const KeyPair& pair);

// PKCS #1 v1.5 encryption of `plain` under the pair's public key, in as many
// blocks as needed (each message at most modulus - 11 bytes).
Bytes RsaEncryptBlocks(const KeyPair& pair, ByteSpan plain);

// PKCS #1 v1.5 signature (big-endian, as RSA defines it) over `data` with the
// digest `md` ("SHA1", "SHA256", "SHA512").
Bytes RsaSign(const KeyPair& pair, const char* md, ByteSpan data);

// A random printable password made from the installed random source.
std::string MakePassword(std::size_t length);

}  // namespace kv::signkit

#pragma once
// OpenSSL pieces of the integrity check: the error of the last failed call,
// digests over a document's signed content and a BIO that streams that
// content into OpenSSL.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/openssl_handles.h"
#include "crypto/byte_ranges.h"

namespace kv {

// The most recent error on this thread's OpenSSL error queue (0 when there is
// none) with its reason text (empty when OpenSSL has none); clears the queue.
struct OpenSslError {
  unsigned long code = 0;
  std::string text;
};
OpenSslError TakeOpenSslError();

// Digests of the whole signed content, one per algorithm, computed in a
// single pass. nullopt when the file cannot be read to the end.
std::optional<std::vector<Bytes>> DigestSignedContent(SignedContent& content,
                                                      std::span<const EVP_MD* const> digests);

// A read-only source BIO over `content`, which must outlive it. Null when
// OpenSSL cannot make one.
BioPtr MakeContentBio(SignedContent& content);

// PKCS #1 v1.5 verification of `digest` (made with `md`) against an RSA
// signature given most significant byte first. A signature shorter than the
// modulus is taken as having lost its leading zero bytes. False for keys
// other than RSA.
bool VerifyRsaDigest(EVP_PKEY* key, const EVP_MD* md, ByteSpan digest, ByteSpan signature);

}  // namespace kv

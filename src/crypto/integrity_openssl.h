#pragma once
// OpenSSL pieces of the integrity check: owning handles, the error of the
// last failed call, digests over a document's signed content and a BIO that
// streams that content into OpenSSL.
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "crypto/byte_ranges.h"

namespace kv {

template <auto Free>
struct OpenSslDeleter {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};

using BioPtr = std::unique_ptr<BIO, OpenSslDeleter<BIO_free_all>>;
using BioMethodPtr = std::unique_ptr<BIO_METHOD, OpenSslDeleter<BIO_meth_free>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, OpenSslDeleter<CMS_ContentInfo_free>>;
using X509Ptr = std::unique_ptr<X509, OpenSslDeleter<X509_free>>;
using EvpPkeyPtr = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY_free>>;
using EvpPkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, OpenSslDeleter<EVP_PKEY_CTX_free>>;
using EvpMdCtxPtr = std::unique_ptr<EVP_MD_CTX, OpenSslDeleter<EVP_MD_CTX_free>>;
using OctetStringPtr = std::unique_ptr<ASN1_OCTET_STRING, OpenSslDeleter<ASN1_OCTET_STRING_free>>;

struct X509StackDeleter {
  void operator()(STACK_OF(X509) * certs) const { sk_X509_pop_free(certs, X509_free); }
};
using X509StackPtr = std::unique_ptr<STACK_OF(X509), X509StackDeleter>;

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

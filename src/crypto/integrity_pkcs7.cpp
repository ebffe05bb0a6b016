/*
 * Verifies PKCS #7 / CMS signed-data messages with OpenSSL for the two PDF sub-filters. Each path
 * parses the DER, takes the first signer, matches its certificate among the message's own
 * certificates and checks any signed attributes. It then drains the content through the message's
 * digest BIOs so the signature can be compared. VerifyPkcs7Sha1 takes the embedded content as a
 * digest and compares it with its own digest of the file's ranges. VerifyPkcs7Detached streams the
 * ranges into the CMS check and, failing that, checks the raw signature over their SHA-256.
 */
#include "crypto/integrity_pkcs7.h"

#include <openssl/err.h>
#include <openssl/objects.h>

#include <climits>

#include "base/hex.h"
#include "crypto/integrity_openssl.h"
#include "crypto/integrity_verify.h"

namespace kv {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Empty input is refused, and so are sizes above LONG_MAX, which d2i cannot take as its long
// length. d2i reads one DER object, so padding after it is never looked at. Any content type other
// than signed data gives null.
CmsPtr ParseMessage(ByteSpan der) {
  if (der.empty() || der.size() > static_cast<std::size_t>(LONG_MAX)) return nullptr;
  const unsigned char* p = der.data();
  CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size())));
  if (cms && OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) cms.reset();
  return cms;
}

CMS_SignerInfo* FirstSigner(CMS_ContentInfo* cms) {
  STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms);
  if (infos == nullptr || sk_CMS_SignerInfo_num(infos) < 1) return nullptr;
  return sk_CMS_SignerInfo_value(infos, 0);
}

// Finds the first signer's certificate among the message's certificates and
// checks its signature over the signed attributes, when there are any.
CMS_SignerInfo* PrepareFirstSigner(CMS_ContentInfo* cms) {
  CMS_SignerInfo* signer = FirstSigner(cms);
  if (signer == nullptr) return nullptr;
  X509StackPtr certs(CMS_get1_certs(cms));
  if (!certs) return nullptr;
  X509* match = nullptr;
  for (int i = 0; i < sk_X509_num(certs.get()) && match == nullptr; ++i) {
    X509* cert = sk_X509_value(certs.get(), i);
    if (CMS_SignerInfo_cert_cmp(signer, cert) == 0) match = cert;
  }
  if (match == nullptr) return nullptr;
  // set1 takes its own reference, so the signer keeps the certificate after `certs` frees the
  // stack.
  CMS_SignerInfo_set1_signer_cert(signer, match);
  // A count of -1 means there are no signed attributes, so there is nothing to check here and only
  // the later content check applies.
  if (CMS_signed_get_attr_count(signer) >= 0 && CMS_SignerInfo_verify(signer) != 1) return nullptr;
  return signer;
}

// Runs the content through the message's digests and checks the first
// signer against them; `sink` receives the content as it passes.
template <typename Sink>
bool VerifyContent(CMS_ContentInfo* cms, CMS_SignerInfo* signer, BioPtr detached, Sink sink) {
  // The chain of digest BIOs sits over `detached`, or over the embedded content when it is null.
  BIO* chain = CMS_dataInit(cms, detached.get());
  if (chain == nullptr) return false;  // `detached` is still ours and freed here
  detached.release();                  // now the chain's bottom
  BioPtr owner(chain);
  Bytes chunk(kChunk);
  // The chain must be read to its end so each digest BIO has seen all the content before
  // verify_content compares. A read error fails the check.
  for (;;) {
    int n = BIO_read(chain, chunk.data(), static_cast<int>(chunk.size()));
    if (n < 0) return false;
    if (n == 0) break;
    sink(ByteSpan(chunk.data(), static_cast<std::size_t>(n)));
  }
  return CMS_SignerInfo_verify_content(signer, chain) == 1;
}

}  // namespace

std::optional<Bytes> VerifySignedMessage(ByteSpan pkcs7) {
  std::optional<Bytes> result;
  CmsPtr cms = ParseMessage(pkcs7);
  CMS_SignerInfo* signer = cms ? PrepareFirstSigner(cms.get()) : nullptr;
  // A detached message has no content to give back, so it yields nullopt.
  if (signer != nullptr && !CMS_is_detached(cms.get())) {
    Bytes content;
    if (VerifyContent(cms.get(), signer, nullptr,
                      [&](ByteSpan piece) { content.insert(content.end(), piece.begin(), piece.end()); }))
      result = std::move(content);
  }
  ERR_clear_error();
  return result;
}

bool VerifyDetachedMessage(ByteSpan pkcs7, SignedContent& content) {
  bool ok = false;
  CmsPtr cms = ParseMessage(pkcs7);
  CMS_SignerInfo* signer = cms ? PrepareFirstSigner(cms.get()) : nullptr;
  if (signer != nullptr) {
    content.Rewind();
    if (BioPtr source = MakeContentBio(content))
      ok = VerifyContent(cms.get(), signer, std::move(source), [](ByteSpan) {});
  }
  ERR_clear_error();
  return ok;
}

bool VerifyFirstSignerRawDigest(ByteSpan pkcs7, ByteSpan sha256) {
  bool ok = false;
  CmsPtr cms = ParseMessage(pkcs7);
  CMS_SignerInfo* signer = cms ? FirstSigner(cms.get()) : nullptr;
  X509StackPtr certs(cms ? CMS_get1_certs(cms.get()) : nullptr);
  if (signer != nullptr && certs && sk_X509_num(certs.get()) > 0) {
    ASN1_OCTET_STRING* value = CMS_SignerInfo_get0_signature(signer);
    // The key comes from certificate 0 of the message, not from the certificate matched to the
    // signer.
    EVP_PKEY* key = X509_get0_pubkey(sk_X509_value(certs.get(), 0));
    if (value != nullptr)
      ok = VerifyRsaDigest(key, EVP_sha256(), sha256,
                           ByteSpan(ASN1_STRING_get0_data(value),
                                    static_cast<std::size_t>(ASN1_STRING_length(value))));
  }
  ERR_clear_error();
  return ok;
}

Status VerifyPkcs7Sha1(SignatureFieldRecord& record, const std::string& documentPath,
                       ByteSpan pkcs7, VerificationStatus& status, const ByteProgress& progress) {
  // Status starts as not examined and becomes mismatch once the message verifies, so an early
  // kFail shows how far the check got.
  status = kSignatureNotExamined;
  std::optional<Bytes> signedDigest = VerifySignedMessage(pkcs7);
  if (!signedDigest) return kFail;

  status = kSignatureMismatch;
  std::optional<ByteRanges> ranges = ParseByteRange(record.ByteRange);
  // Content shorter than 20 bytes cannot be a SHA-1 digest, so it fails before the file is opened.
  if (record.ByteRange.empty() || signedDigest->size() < 20 || !ranges) return kFail;
  // A file that cannot be read, or ranges it does not hold, fail the field
  // rather than being hashed as nothing.
  SignedContent content;
  if (content.Open(documentPath, *ranges) != SignedContent::OpenResult::kOk) return kFail;
  content.WatchProgress(progress);

  // The algorithm follows the length: 20 bytes selects SHA-1, 64 selects SHA-512 and any other
  // length SHA-256. With 48 bytes, for example, the 32-byte SHA-256 result can never be equal.
  const EVP_MD* md = signedDigest->size() == 20   ? EVP_sha1()
                     : signedDigest->size() == 64 ? EVP_sha512()
                                                  : EVP_sha256();
  auto digests = DigestSignedContent(content, std::span(&md, 1));
  if (!digests) return kFail;
  const Bytes& digest = digests->front();
  // A mismatch still returns kOk, with status kSignatureMismatch and the computed hash recorded.
  // Ranges ending at 9000 in a 9500-byte file give kSignatureIntactAppended.
  if (digest == *signedDigest)
    status = ranges->End() == content.FileSize() ? kSignatureIntact : kSignatureIntactAppended;
  record.DocumentHash = ToHex(digest, true);
  return kOk;
}

Status VerifyPkcs7Detached(SignatureFieldRecord& record, const std::string& documentPath,
                           ByteSpan pkcs7, VerificationStatus& status, const ByteProgress& progress) {
  status = kSignatureNotExamined;
  std::optional<ByteRanges> ranges = ParseByteRange(record.ByteRange);
  if (record.ByteRange.empty() || !ranges) return kFail;
  SignedContent content;
  if (content.Open(documentPath, *ranges) != SignedContent::OpenResult::kOk) return kFail;
  content.WatchProgress(progress);

  if (VerifyDetachedMessage(pkcs7, content)) {
    status = kSignatureIntact;
    return kOk;
  }
  // If the CMS check failed, the SHA-256 of the ranges is tried against the raw signature value
  // instead.
  const EVP_MD* md = EVP_sha256();
  auto digests = DigestSignedContent(content, std::span(&md, 1));
  if (digests && VerifyFirstSignerRawDigest(pkcs7, digests->front())) {
    status = kSignatureIntact;
    return kOk;
  }
  status = kSignatureMismatch;
  return kFail;
}

}  // namespace kv

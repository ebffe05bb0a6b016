// The signing side's own form: a bare certificate and a raw RSA signature.
#include <openssl/err.h>

#include <array>
#include <climits>

#include "base/hex.h"
#include "crypto/byte_ranges.h"
#include "crypto/integrity_openssl.h"
#include "crypto/integrity_verify.h"

namespace kv {
namespace {

// Hands on which step failed, with OpenSSL's code and reason for it.
void ReportFailure(const CryptoFailureSink& failures, const char* step) {
  OpenSslError error = TakeOpenSslError();
  if (!failures) return;
  // Without an OpenSSL error the generic failure stands in for it.
  unsigned long code = error.code != 0 ? error.code : static_cast<std::uint32_t>(kFail);
  failures(CryptoFailure{step, code, error.text});
}

// One attempt with one digest: every step is repeated, so a certificate that
// does not load is reported once per attempt.
bool Attempt(const EVP_MD* md, ByteSpan digest, ByteSpan certificate, ByteSpan signature,
             const CryptoFailureSink& failures) {
  ERR_clear_error();
  const unsigned char* p = certificate.data();
  X509Ptr cert(certificate.size() <= static_cast<std::size_t>(LONG_MAX)
                   ? d2i_X509(nullptr, &p, static_cast<long>(certificate.size()))
                   : nullptr);
  if (!cert) {
    ReportFailure(failures, "CertCreateCertificateContext");
    return false;
  }
  EVP_PKEY* key = X509_get0_pubkey(cert.get());
  if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
    ReportFailure(failures, "CryptImportPublicKeyInfo");
    return false;
  }
  p = signature.data();
  OctetStringPtr octets(signature.size() <= static_cast<std::size_t>(LONG_MAX)
                            ? d2i_ASN1_OCTET_STRING(nullptr, &p, static_cast<long>(signature.size()))
                            : nullptr);
  if (!octets) {
    ReportFailure(failures, "CryptDecodeObjectEx");
    return false;
  }
  bool ok = VerifyRsaDigest(key, md, digest,
                            ByteSpan(ASN1_STRING_get0_data(octets.get()),
                                     static_cast<std::size_t>(ASN1_STRING_length(octets.get()))));
  ERR_clear_error();
  return ok;
}

}  // namespace

Status VerifyWithCertificate(SignatureFieldRecord& record, const std::string& documentPath,
                             ByteSpan certificate, ByteSpan signature, VerificationStatus& status,
                             const CryptoFailureSink& failures, const ByteProgress& progress) {
  status = kSignatureMismatch;
  std::optional<ByteRanges> ranges = ParseByteRange(record.ByteRange);
  if (record.ByteRange.empty() || !ranges) return kFail;
  SignedContent content;
  if (content.Open(documentPath, *ranges) != SignedContent::OpenResult::kOk) return kFail;
  content.WatchProgress(progress);

  // The order in which the digests are tried; all three come from one pass.
  const std::array<const EVP_MD*, 3> mds = {EVP_sha256(), EVP_sha1(), EVP_sha512()};
  auto digests = DigestSignedContent(content, mds);
  if (!digests) return kFail;
  for (std::size_t i = 0; i < mds.size(); ++i) {
    if (!Attempt(mds[i], (*digests)[i], certificate, signature, failures)) continue;
    status = ranges->End() == content.FileSize() ? kSignatureIntact : kSignatureIntactAppended;
    record.DocumentHash = ToHex((*digests)[i], true);
    return kOk;
  }
  return kFail;
}

}  // namespace kv

// Reads one signature dictionary and picks the verifier for it.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "crypto/integrity_verify.h"
#include "pdfscan/hex_to_bytes.h"

namespace kv {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr std::string_view kSha1 = "adbe.pkcs7.sha1";
constexpr std::string_view kDetached = "adbe.pkcs7.detached";
// What current signing tools write: a detached CMS signature like the above.
constexpr std::string_view kCadesDetached = "ETSI.CAdES.detached";

}  // namespace

Status ParseIntegrityFields(SignatureFieldRecord& record, const std::string& documentPath,
                            ByteSpan dictionary, bool& verified, const FormatKeySettings& formatKeys,
                            const CryptoFailureSink& failures, const ByteProgress& progress) {
  verified = false;
  IntegrityLookup lookup = ReadIntegrityValues(record, dictionary);
  if (!lookup.read) return kFail;

  const bool sha1 = EqualsNoCase(record.SubFilter, kSha1);
  const bool detached =
      EqualsNoCase(record.SubFilter, kDetached) || EqualsNoCase(record.SubFilter, kCadesDetached);

  // A stated certificate wins over Contents as the data, even for the PKCS #7
  // sub-filters, which then get the certificate to verify.
  ByteSpan data;
  bool haveData = false;
  if (lookup.certsizeFound && lookup.certsizeCount > 0) {
    data = lookup.certificateHex;
    haveData = true;
  } else if (sha1 || detached) {
    data = AsBytes(record.Contents);
    haveData = true;
  }
  if (!haveData) return VerifyOwnFormat(record, documentPath, formatKeys, verified, progress);

  Bytes bytes = HexToBytes(data);
  VerificationStatus status = kSignatureNotExamined;
  Status result = kFail;
  if (sha1) {
    result = VerifyPkcs7Sha1(record, documentPath, bytes, status, progress);
  } else if (detached) {
    result = VerifyPkcs7Detached(record, documentPath, bytes, status, progress);
  } else {
    Bytes signature = HexToBytes(AsBytes(record.Contents));
    if (!bytes.empty() && !signature.empty())
      result = VerifyWithCertificate(record, documentPath, bytes, signature, status, failures,
                                     progress);
  }
  verified = IsVerified(status);
  return result;
}

}  // namespace kv

// The signing side's keyless form: Contents carries the SHA-1 digest of the
// signed ranges, enciphered with a key built into both sides.
#include <cryptopp/aes.h>
#include <cryptopp/asn.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <cctype>
#include <cstdio>
#include <iostream>

#include "crypto/byte_ranges.h"
#include "crypto/format_keys.h"
#include "base/hex.h"
#include "crypto/integrity_openssl.h"
#include "crypto/integrity_verify.h"
#include "pdfscan/hex_to_bytes.h"

namespace kv {
namespace {

constexpr CryptoPP::byte kGeneralStringTag = 0x1B;
constexpr std::size_t kDigestSize = 20;

// Contents is a GeneralString element wrapped in another one; the inner
// content is the enciphered digest. Whatever follows the outer element (the
// zero padding of a PDF's Contents) is ignored.
std::optional<Bytes> ReadEncipheredDigest(ByteSpan ber) {
  try {
    CryptoPP::ArraySource source(ber.data(), ber.size(), true);
    CryptoPP::BERGeneralDecoder outer(source, kGeneralStringTag);
    std::string inner;
    CryptoPP::BERDecodeTextString(outer, inner, kGeneralStringTag);
    outer.MessageEnd();
    if (inner.size() != kDigestSize) return std::nullopt;
    return ToBytes(inner);
  } catch (const CryptoPP::Exception&) {
    return std::nullopt;
  }
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

Status VerifyOwnFormat(SignatureFieldRecord& record, const std::string& documentPath,
                       const FormatKeySettings& formatKeys, bool& verified,
                       const ByteProgress& progress) {
  verified = false;
  std::optional<ByteRanges> ranges = ParseByteRange(record.ByteRange);
  if (!ranges) return kFail;
  SignedContent content;
  if (content.Open(documentPath, *ranges) != SignedContent::OpenResult::kOk) return kFail;
  content.WatchProgress(progress);
  const EVP_MD* md = EVP_sha1();
  auto digests = DigestSignedContent(content, std::span(&md, 1));
  if (!digests) return kFail;
  record.DocumentHash = ToHex(digests->front(), true);

  std::optional<Bytes> enciphered = ReadEncipheredDigest(HexToBytes(AsBytes(record.Contents)));
  if (!enciphered) return kFail;

  Bytes digest(kDigestSize);
  try {
    SecretBytes key = formatKeys.Key(FormatKey::OwnFormat);
    SecretBytes counter = formatKeys.Key(FormatKey::OwnFormatCounter);
    // Crypto++ counts the block up as one 128-bit big-endian number.
    CryptoPP::CTR_Mode<CryptoPP::AES>::Decryption cipher(key.data(), key.size(), counter.data());
    cipher.ProcessData(digest.data(), enciphered->data(), enciphered->size());
  } catch (const CryptoPP::Exception& e) {
    std::cerr << e.what() << '\n';
    std::fputs("CrytoPP Lib throwed an exception.\n", stdout);
    return kFail;
  }
  if (ToHex(digest, true) != Upper(record.DocumentHash)) return kFail;
  verified = true;
  return kOk;
}

}  // namespace kv

/*
 * Streams a document's signed byte ranges into OpenSSL in two ways: read directly in 64 KiB chunks
 * that feed several digest contexts at once, or through a custom source BIO whose read and reset
 * map onto SignedContent's Read and Rewind. It also drains the error queue and checks raw RSA
 * signatures against digests that are already computed.
 */
#include "crypto/integrity_openssl.h"

#include <openssl/err.h>
#include <openssl/rsa.h>

#include <climits>

namespace kv {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Retry flags are cleared so every read is final; Read's count passes straight back, so 0 means
// end of data.
int ContentRead(BIO* bio, char* out, int size) {
  auto* content = static_cast<SignedContent*>(BIO_get_data(bio));
  BIO_clear_retry_flags(bio);
  if (content == nullptr || out == nullptr || size <= 0) return 0;
  std::int64_t n = content->Read(reinterpret_cast<std::uint8_t*>(out), static_cast<std::size_t>(size));
  return static_cast<int>(n);  // -1 reports the read error to the chain
}

long ContentCtrl(BIO* bio, int cmd, long, void*) {
  switch (cmd) {
    case BIO_CTRL_FLUSH:
      return 1;
    case BIO_CTRL_RESET:
      // Reset rewinds, so the next read starts again at the first range.
      if (auto* content = static_cast<SignedContent*>(BIO_get_data(bio))) content->Rewind();
      return 0;
    default:
      return 0;
  }
}

int ContentCreate(BIO* bio) {
  // Marks the BIO usable at once; MakeContentBio attaches the content pointer afterwards.
  BIO_set_init(bio, 1);
  return 1;
}

// One method object for the whole run: BIO type numbers are a scarce,
// process-wide resource.
const BIO_METHOD* ContentMethod() {
  static const BioMethodPtr method = [] {
    // If this fails, the null method stays cached, and every later MakeContentBio returns null.
    BioMethodPtr m(BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "signed content"));
    if (m) {
      BIO_meth_set_read(m.get(), ContentRead);
      BIO_meth_set_ctrl(m.get(), ContentCtrl);
      BIO_meth_set_create(m.get(), ContentCreate);
    }
    return m;
  }();
  return method.get();
}

}  // namespace

OpenSslError TakeOpenSslError() {
  OpenSslError error;
  // Peeks at the newest error without popping it, then clears the queue so older errors do not
  // reach the next report.
  error.code = ERR_peek_last_error();
  if (error.code != 0) {
    if (const char* reason = ERR_reason_error_string(error.code)) error.text = reason;
  }
  ERR_clear_error();
  return error;
}

std::optional<std::vector<Bytes>> DigestSignedContent(SignedContent& content,
                                                      std::span<const EVP_MD* const> digests) {
  std::vector<EvpMdCtxPtr> contexts;
  for (const EVP_MD* md : digests) {
    EvpMdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) return std::nullopt;
    contexts.push_back(std::move(ctx));
  }
  // Rewinds first, so the digests always cover the content from its start.
  content.Rewind();
  Bytes chunk(kChunk);
  for (;;) {
    std::int64_t n = content.Read(chunk.data(), chunk.size());
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    for (auto& ctx : contexts)
      if (EVP_DigestUpdate(ctx.get(), chunk.data(), static_cast<std::size_t>(n)) != 1)
        return std::nullopt;
  }
  std::vector<Bytes> out;
  for (auto& ctx : contexts) {
    // Sized for the largest digest, then cut to the real length, for example 20 bytes for SHA-1.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1) return std::nullopt;
    digest.resize(length);
    out.push_back(std::move(digest));
  }
  return out;
}

BioPtr MakeContentBio(SignedContent& content) {
  const BIO_METHOD* method = ContentMethod();
  if (method == nullptr) return nullptr;
  BioPtr bio(BIO_new(method));
  if (bio) BIO_set_data(bio.get(), &content);
  return bio;
}

bool VerifyRsaDigest(EVP_PKEY* key, const EVP_MD* md, ByteSpan digest, ByteSpan signature) {
  if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) return false;
  int modulusBytes = EVP_PKEY_get_size(key);
  if (modulusBytes <= 0 || signature.empty() ||
      signature.size() > static_cast<std::size_t>(modulusBytes))
    return false;
  // Left-pads with zeros to the modulus length: a 255-byte signature for a 2048-bit key gets one
  // zero byte in front.
  Bytes padded(static_cast<std::size_t>(modulusBytes) - signature.size(), 0);
  padded.insert(padded.end(), signature.begin(), signature.end());

  EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new(key, nullptr));
  // Checks the precomputed digest without hashing any data; the signature md makes OpenSSL expect
  // md's DigestInfo inside the padding.
  return ctx && EVP_PKEY_verify_init(ctx.get()) == 1 &&
         EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) == 1 &&
         EVP_PKEY_CTX_set_signature_md(ctx.get(), md) == 1 &&
         EVP_PKEY_verify(ctx.get(), padded.data(), padded.size(), digest.data(), digest.size()) == 1;
}

}  // namespace kv

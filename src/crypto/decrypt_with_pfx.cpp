#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/rsa.h>

#include "crypto/decrypt_rsa.h"
#include "crypto/key_file.h"
#include "crypto/openssl_handles.h"
#include "crypto/pkcs12_file.h"

namespace kv {
namespace {

// From OpenSSL 3.2 on, a PKCS #1 v1.5 decryption with a wrong key returns
// random bytes instead of an error unless implicit rejection is switched off;
// we need the error, to report a key that does not match the document.
bool PreparePkcs1Decryption(EVP_PKEY_CTX* ctx) {
  if (EVP_PKEY_decrypt_init(ctx) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) != 1) {
    return false;
  }
#ifdef OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION
  unsigned int implicitRejection = 0;
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_uint(OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION, &implicitRejection),
      OSSL_PARAM_construct_end()};
  if (EVP_PKEY_CTX_set_params(ctx, params) != 1) return false;
#endif
  return true;
}

}  // namespace

Status DecryptWithPfx(ByteSpan key, ByteSpan encrypted, const std::string& password, Bytes& plain) {
  SecureWipe(plain);
  plain.clear();
  if (IsPfxBlob(key) != kOk) return kFail;
  Pkcs12Contents contents;
  if (!OpenPkcs12(key, password, contents)) return kFail;
  const Pkcs12Certificate* chosen = ChooseCertificate(contents);
  EVP_PKEY* privateKey = chosen ? FindPrivateKeyFor(contents, chosen->certificate.get()) : nullptr;
  if (privateKey == nullptr || EVP_PKEY_get_base_id(privateKey) != EVP_PKEY_RSA) return kFail;

  const int size = EVP_PKEY_get_size(privateKey);
  if (size <= 0) return kFail;
  const std::size_t blockLength = static_cast<std::size_t>(size);
  const std::size_t blocks = encrypted.size() / blockLength;
  if (blocks == 0) return kFail;

  EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new(privateKey, nullptr));
  if (!ctx || !PreparePkcs1Decryption(ctx.get())) {
    ERR_clear_error();
    return kFail;
  }
  Bytes out;
  out.reserve(blocks * blockLength);  // never outgrown: no stray copies of plaintext
  Bytes message(blockLength);
  for (std::size_t i = 0; i < blocks; ++i) {
    std::size_t length = message.size();
    if (EVP_PKEY_decrypt(ctx.get(), message.data(), &length, encrypted.data() + i * blockLength,
                         blockLength) != 1 ||
        length > blockLength) {
      SecureWipe(message);
      SecureWipe(out);
      ERR_clear_error();
      return kFail;
    }
    out.insert(out.end(), message.begin(), message.begin() + static_cast<std::ptrdiff_t>(length));
  }
  SecureWipe(message);
  plain = std::move(out);
  return kOk;
}

}  // namespace kv

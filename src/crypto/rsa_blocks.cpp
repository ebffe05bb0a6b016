#include "crypto/rsa_blocks.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/rsa.h>

#include <climits>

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

struct BnDeleter {
  void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnDeleter>;

BnPtr KeyNumber(const EVP_PKEY* key, const char* name) {
  BIGNUM* n = nullptr;
  EVP_PKEY_get_bn_param(key, name, &n);
  return BnPtr(n);
}

// Whether the key's CRT numbers belong to its modulus and exponent. OpenSSL
// would mend a key whose CRT numbers were damaged by falling back to the
// private exponent; such a key file is refused instead, as it always was.
bool CrtNumbersAgree(const EVP_PKEY* key) {
  BnPtr n = KeyNumber(key, OSSL_PKEY_PARAM_RSA_N), e = KeyNumber(key, OSSL_PKEY_PARAM_RSA_E),
        p = KeyNumber(key, OSSL_PKEY_PARAM_RSA_FACTOR1), q = KeyNumber(key, OSSL_PKEY_PARAM_RSA_FACTOR2),
        dp = KeyNumber(key, OSSL_PKEY_PARAM_RSA_EXPONENT1), dq = KeyNumber(key, OSSL_PKEY_PARAM_RSA_EXPONENT2),
        qInv = KeyNumber(key, OSSL_PKEY_PARAM_RSA_COEFFICIENT1);
  if (!n || !e || !p || !q || !dp || !dq || !qInv) return false;
  std::unique_ptr<BN_CTX, OpensslDeleter<BN_CTX, BN_CTX_free>> ctx(BN_CTX_new());
  BnPtr product(BN_new()), pMinus1(BN_dup(p.get())), qMinus1(BN_dup(q.get()));
  if (!ctx || !product || !pMinus1 || !qMinus1 || !BN_sub_word(pMinus1.get(), 1) ||
      !BN_sub_word(qMinus1.get(), 1))
    return false;
  // p·q = n, e·dp = 1 mod (p−1), e·dq = 1 mod (q−1), qInv·q = 1 mod p.
  auto productIsOne = [&](const BIGNUM* a, const BIGNUM* b, const BIGNUM* m) {
    return BN_mod_mul(product.get(), a, b, m, ctx.get()) == 1 && BN_is_one(product.get());
  };
  return BN_mul(product.get(), p.get(), q.get(), ctx.get()) == 1 && BN_cmp(product.get(), n.get()) == 0 &&
         productIsOne(e.get(), dp.get(), pMinus1.get()) && productIsOne(e.get(), dq.get(), qMinus1.get()) &&
         productIsOne(qInv.get(), q.get(), p.get());
}

}  // namespace

EvpPkeyPtr LoadPkcs8RsaKey(ByteSpan der) {
  if (der.empty() || der.size() > static_cast<std::size_t>(LONG_MAX)) return nullptr;
  const unsigned char* p = der.data();
  Pkcs8InfoPtr info(d2i_PKCS8_PRIV_KEY_INFO(nullptr, &p, static_cast<long>(der.size())));
  EvpPkeyPtr key(info ? EVP_PKCS82PKEY(info.get()) : nullptr);
  if (key && (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA || !CrtNumbersAgree(key.get()))) key.reset();
  ERR_clear_error();
  return key;
}

EVP_PKEY* Pkcs12RsaKey(const Pkcs12Contents& contents) {
  const Pkcs12Certificate* chosen = ChooseCertificate(contents);
  EVP_PKEY* key = chosen ? FindPrivateKeyFor(contents, chosen->certificate.get()) : nullptr;
  return key != nullptr && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA ? key : nullptr;
}

bool DecryptPkcs1Blocks(EVP_PKEY* key, ByteSpan blocks, Bytes& plain) {
  const int size = key ? EVP_PKEY_get_size(key) : 0;
  if (size <= 0 || blocks.size() % static_cast<std::size_t>(size) != 0) return false;
  const std::size_t blockLength = static_cast<std::size_t>(size);
  EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new(key, nullptr));
  if (!ctx || !PreparePkcs1Decryption(ctx.get())) {
    ERR_clear_error();
    return false;
  }
  plain.reserve(plain.size() + blocks.size());  // never outgrown: no stray copies of plaintext
  Bytes message(blockLength);
  for (std::size_t at = 0; at < blocks.size(); at += blockLength) {
    std::size_t length = message.size();
    if (EVP_PKEY_decrypt(ctx.get(), message.data(), &length, blocks.data() + at, blockLength) != 1 ||
        length > blockLength) {
      SecureWipe(message);
      SecureWipe(plain);
      plain.clear();
      ERR_clear_error();
      return false;
    }
    plain.insert(plain.end(), message.begin(), message.begin() + static_cast<std::ptrdiff_t>(length));
  }
  SecureWipe(message);
  return true;
}

}  // namespace kv

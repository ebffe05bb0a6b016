/*
 * Makes, loads and writes RSA key pairs and performs the RSA operations the kit needs, all through
 * OpenSSL. GenerateKeyPair and LoadKeyPair both end in a KeyPair whose certificate is either read
 * from a file or made by SelfSigned. SelfSigned fixes the serial, validity and names, so the same
 * key gives the same certificate. WriteKeyFiles encodes the key, the certificate and a PKCS #12
 * bundle in memory before writing any file. RsaEncryptBlocks and RsaSign use PKCS #1 v1.5 padding,
 * and MakePassword draws its characters from OpenSSL's random source.
 */
#include "keys.h"
#include "base/openssl_handles.h"

#include <cstdio>
#include <fstream>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

namespace kv::signkit {
namespace {


// Fixed validity so that a certificate repeats for the same key.
constexpr const char* kNotBefore = "20130101000000Z";
constexpr const char* kNotAfter = "20430101000000Z";

// The certificate is both issuer and subject in the context, and the "hash" form of the subject
// key identifier is computed from its public key, so the key must be set before this is called.
bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

X509Ptr SelfSigned(EVP_PKEY* key, const std::string& commonName) {
  X509Ptr cert(X509_new());
  if (!cert) return nullptr;
  // Version value 2 denotes an X.509 v3 certificate, which the extensions added below need.
  X509_set_version(cert.get(), 2);
  // Serial from the public key's digest: stable for a key, distinct between keys.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int dlen = 0;
  // The public key is set before the digest because X509_pubkey_digest reads it from the
  // certificate.
  X509_set_pubkey(cert.get(), key);
  if (X509_pubkey_digest(cert.get(), EVP_sha1(), digest, &dlen) != 1) return nullptr;
  // Clearing the top bit keeps the 8-byte serial positive when it is read as a signed ASN.1
  // integer.
  digest[0] &= 0x7f;
  BIGNUM* serial = BN_bin2bn(digest, 8, nullptr);
  BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert.get()));
  BN_free(serial);
  ASN1_TIME_set_string(X509_getm_notBefore(cert.get()), kNotBefore);
  ASN1_TIME_set_string(X509_getm_notAfter(cert.get()), kNotAfter);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Keldravista signkit"),
                             -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                             -1, -1, 0);
  // Issuer equals subject, which makes the certificate self-signed; the same key signs it with
  // SHA-256 below.
  X509_set_issuer_name(cert.get(), name);
  if (!AddExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE") ||
      !AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment") ||
      !AddExtension(cert.get(), NID_subject_key_identifier, "hash"))
    return nullptr;
  if (X509_sign(cert.get(), key, EVP_sha256()) <= 0) return nullptr;
  return cert;
}

// Truncates any existing file. The result is the stream state after the write, so a failed open
// also gives false.
bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(f);
}

// Copies the memory BIO's contents; an empty BIO gives an empty string.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  return n > 0 ? std::string(data, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

// Any failure in key generation returns a pair with neither key nor certificate. A certificate
// failure leaves the key set, but the pair still tests false.
KeyPair GenerateKeyPair(int bits, const std::string& commonName) {
  KeyPair pair;
  EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* raw = nullptr;
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) <= 0 ||
      EVP_PKEY_keygen(ctx.get(), &raw) <= 0)
    return pair;
  pair.key.reset(raw);
  pair.cert = SelfSigned(pair.key.get(), commonName);
  return pair;
}

KeyPair LoadKeyPair(const std::string& keyPath, const std::string& certPath, std::string* error) {
  KeyPair pair;
  BioPtr kb(BIO_new_file(keyPath.c_str(), "rb"));
  if (kb) pair.key.reset(PEM_read_bio_PrivateKey(kb.get(), nullptr, nullptr, nullptr));
  // A key that reads but is not RSA is rejected too, and it is dropped so the pair tests false.
  if (!pair.key || EVP_PKEY_get_base_id(pair.key.get()) != EVP_PKEY_RSA) {
    if (error) *error = "cannot read an RSA private key from " + keyPath;
    pair.key.reset();
    return pair;
  }
  // Without a certificate path, the self-signed certificate uses the common name "signkit".
  if (certPath.empty()) {
    pair.cert = SelfSigned(pair.key.get(), "signkit");
  } else {
    BioPtr cb(BIO_new_file(certPath.c_str(), "rb"));
    if (cb) pair.cert.reset(PEM_read_bio_X509(cb.get(), nullptr, nullptr, nullptr));
    // X509_check_private_key makes sure the certificate belongs to this key. On failure the key
    // stays loaded, but the pair tests false because cert is empty.
    if (!pair.cert || X509_check_private_key(pair.cert.get(), pair.key.get()) != 1) {
      if (error) *error = "cannot read a certificate for the key from " + certPath;
      pair.cert.reset();
    }
  }
  return pair;
}

bool WriteKeyFiles(const KeyPair& pair, const std::string& dir, const std::string& name,
                   const std::string& password, std::string* error) {
  std::string base = dir + "/" + name;
  BioPtr kb(BIO_new(BIO_s_mem())), cb(BIO_new(BIO_s_mem()));
  // The key and certificate are encoded before any file is written, so an encoding failure leaves
  // the directory untouched.
  if (!kb || !cb || PEM_write_bio_PKCS8PrivateKey(kb.get(), pair.key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
      PEM_write_bio_X509(cb.get(), pair.cert.get()) != 1) {
    if (error) *error = "cannot encode the key pair";
    return false;
  }
  Pkcs12Ptr p12(PKCS12_create_ex(password.c_str(), name.c_str(), pair.key.get(),
                                                        pair.cert.get(), nullptr, 0, 0, 0, 0, 0, nullptr, nullptr));
  unsigned char* der = nullptr;
  int len = p12 ? i2d_PKCS12(p12.get(), &der) : -1;
  if (len <= 0) {
    if (error) *error = "cannot build the PKCS #12 file";
    return false;
  }
  std::string p12bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(len));
  OPENSSL_free(der);
  // Files are written in the order .key, .crt, .p12, .password, and writing stops at the first
  // failure, so the earlier files may already exist.
  if (!WriteFile(base + ".key", BioText(kb.get())) || !WriteFile(base + ".crt", BioText(cb.get())) ||
      !WriteFile(base + ".p12", p12bytes) || !WriteFile(base + ".password", password + "\n")) {
    if (error) *error = "cannot write the key files under " + dir;
    return false;
  }
  return true;
}

std::size_t ModulusBytes(const KeyPair& pair) {
  return static_cast<std::size_t>(EVP_PKEY_get_size(pair.key.get()));
}

Bytes CertificateDer(const KeyPair& pair) {
  unsigned char* der = nullptr;
  int len = i2d_X509(pair.cert.get(), &der);
  if (len <= 0) return {};
  Bytes out(der, der + len);
  OPENSSL_free(der);
  return out;
}

Bytes RsaEncryptBlocks(const KeyPair& pair, ByteSpan plain) {
  std::size_t k = ModulusBytes(pair);
  // PKCS #1 v1.5 padding takes 11 bytes of each block. With a 2048-bit key (k = 256) each block
  // carries 245 bytes, so 500 input bytes become blocks of 245, 245 and 10 and give 768 output
  // bytes. Empty input gives an empty result, as a failure does.
  std::size_t chunk = k - 11;
  EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new(pair.key.get(), nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
    return {};
  Bytes out;
  for (std::size_t off = 0; off < plain.size(); off += chunk) {
    std::size_t n = std::min(chunk, plain.size() - off);
    Bytes block(k);
    std::size_t outLen = k;
    // Every block must come out exactly k bytes long, so the output length is a multiple of the
    // modulus length.
    if (EVP_PKEY_encrypt(ctx.get(), block.data(), &outLen, plain.data() + off, n) <= 0 || outLen != k) return {};
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

Bytes RsaSign(const KeyPair& pair, const char* md, ByteSpan data) {
  EvpMdCtxPtr ctx(EVP_MD_CTX_new());
  EVP_PKEY_CTX* pctx = nullptr;
  if (!ctx || EVP_DigestSignInit_ex(ctx.get(), &pctx, md, nullptr, nullptr, pair.key.get(), nullptr) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) <= 0)
    return {};
  std::size_t len = 0;
  // The first call, with a null buffer, asks for the maximum signature length; the second signs
  // and may shrink that length.
  if (EVP_DigestSign(ctx.get(), nullptr, &len, data.data(), data.size()) <= 0) return {};
  Bytes sig(len);
  if (EVP_DigestSign(ctx.get(), sig.data(), &len, data.data(), data.size()) <= 0) return {};
  sig.resize(len);
  return sig;
}

std::string MakePassword(std::size_t length) {
  static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  Bytes raw(length);
  RAND_bytes(raw.data(), static_cast<int>(raw.size()));
  std::string out;
  // sizeof counts the terminating null, hence the minus one. The 57 characters leave out easily
  // confused ones such as I, O, l, 0 and 1.
  for (std::uint8_t b : raw) out += kAlphabet[b % (sizeof(kAlphabet) - 1)];
  return out;
}

}  // namespace kv::signkit

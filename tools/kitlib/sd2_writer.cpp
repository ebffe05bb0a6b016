/*
 * Builds an SD2 blob. A random content key is wrapped for the RSA key of a certificate, using OAEP
 * padding laid out here and encrypted as raw RSA. Each item is then sealed under that content key
 * with a nonce of its own. Every random byte comes from one RandomSource in a fixed order: the
 * content key, then the OAEP seed, then one nonce per item. With SeededRandom, the same seed and
 * contents therefore give the same blob. ReadCertificate, Sha256 and ApplyMgf1 serve the key
 * wrapping, and Sd2BiometricElement turns a finished blob into element text.
 */
#include "kitlib/sd2_writer.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include "base/base64.h"
#include "base/openssl_handles.h"
#include "components/sd2_format.h"

namespace kv {
namespace {

constexpr std::size_t kHashLength = 32;  // SHA-256


X509Ptr ReadCertificate(ByteSpan bytes) {
  // BIO_new_mem_buf takes an int length, so larger inputs are refused up front. An empty input is
  // refused as well, and both cases give null.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return nullptr;
  }
  X509Ptr cert;
  // Input that starts with a PEM armour line is read as PEM. Anything else is read as DER, and a
  // parse failure leaves cert null.
  if (AsText(bytes).starts_with("-----BEGIN")) {
    BioPtr bio(
        BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    if (bio) cert.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  } else {
    const unsigned char* p = bytes.data();
    cert.reset(d2i_X509(nullptr, &p, static_cast<long>(bytes.size())));
  }
  return cert;
}

// Hashes a followed by b in one digest, so callers need not join the two into one buffer. The call
// fails unless exactly 32 bytes come out.
bool Sha256(ByteSpan a, ByteSpan b, std::uint8_t* out) {
  unsigned int length = 0;
  std::unique_ptr<EVP_MD_CTX, OpensslDeleter<EVP_MD_CTX, EVP_MD_CTX_free>> ctx(EVP_MD_CTX_new());
  return ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1 &&
         EVP_DigestUpdate(ctx.get(), a.data(), a.size()) == 1 &&
         EVP_DigestUpdate(ctx.get(), b.data(), b.size()) == 1 &&
         EVP_DigestFinal_ex(ctx.get(), out, &length) == 1 && length == kHashLength;
}

// MGF1 with SHA-256: mask[i] ^= the stream of SHA-256(seed || counter).
bool ApplyMgf1(ByteSpan seed, std::uint8_t* mask, std::size_t length) {
  std::array<std::uint8_t, kHashLength> block{};
  std::array<std::uint8_t, 4> counter{};
  // The counter is written big-endian into four bytes. For example, a 223-byte mask takes 7 blocks
  // (224 bytes), and only 31 bytes of the last block are used.
  for (std::uint32_t c = 0, done = 0; done < length; ++c) {
    for (int i = 0; i < 4; ++i) counter[i] = static_cast<std::uint8_t>(c >> (24 - 8 * i));
    if (!Sha256(seed, counter, block.data())) return false;
    for (std::size_t i = 0; i < kHashLength && done < length; ++i) mask[done++] ^= block[i];
  }
  return true;
}

// RSA-OAEP (SHA-256, MGF1 SHA-256, empty label) done by hand over raw RSA, so
// that its seed comes from `random` and a seeded document is reproducible.
bool WrapContentKey(EVP_PKEY* key, ByteSpan contentKey, const RandomSource& random,
                    Bytes& wrapped) {
  const int size = EVP_PKEY_get_size(key);
  if (size <= 0) return false;
  const std::size_t k = static_cast<std::size_t>(size);
  // k must fit the 2 + 2·32 + key-length bytes of OAEP, so a 32-byte key needs k ≥ 98 bytes (784
  // bits). It must also fit the 16-bit length field written ahead of the wrapped key.
  if (k < 2 * kHashLength + 2 + contentKey.size() || k > 0xffff) return false;

  // em is laid out as 0x00, then the 32-byte seed, then db. db holds the label hash, zero padding,
  // 0x01 and the key at its end.
  Bytes em(k, 0);
  std::uint8_t* seed = em.data() + 1;
  std::uint8_t* db = seed + kHashLength;
  const std::size_t dbLength = k - kHashLength - 1;
  if (!Sha256({}, {}, db)) return false;  // hash of the empty label
  // For example, with k = 256: dbLength is 223, 0x01 goes to db[190], the key fills db[191..222],
  // and db[32..189] stay zero from the constructor.
  db[dbLength - contentKey.size() - 1] = 0x01;
  std::memcpy(db + dbLength - contentKey.size(), contentKey.data(), contentKey.size());
  // The seed must be drawn before masking. db is masked with MGF1 of the seed, then the seed is
  // masked with MGF1 of the masked db, in that order.
  bool ok = random(seed, kHashLength) && ApplyMgf1(ByteSpan(seed, kHashLength), db, dbLength) &&
            ApplyMgf1(ByteSpan(db, dbLength), seed, kHashLength);

  // When padding failed, no context is created, so ok stays false without calling into OpenSSL.
  EvpPkeyCtxPtr ctx(ok ? EVP_PKEY_CTX_new(key, nullptr) : nullptr);
  wrapped.assign(k, 0);
  std::size_t outLength = k;
  ok = ctx && EVP_PKEY_encrypt_init(ctx.get()) == 1 &&
       EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING) == 1 &&
       EVP_PKEY_encrypt(ctx.get(), wrapped.data(), &outLength, em.data(), em.size()) == 1 &&
       outLength == k;
  // em holds the unmasked content key only until encryption, and it is wiped whether or not
  // encryption succeeded.
  SecureWipe(em);
  return ok;
}

}  // namespace

RandomSource SystemRandom() {
  return [](std::uint8_t* out, std::size_t n) {
    // RAND_bytes takes an int count, so larger requests fail instead of being truncated.
    return n <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
           RAND_bytes(out, static_cast<int>(n)) == 1;
  };
}

RandomSource SeededRandom(std::string_view seed) {
  struct State {
    Bytes seed;
    std::uint64_t counter = 0;
    std::array<std::uint8_t, kHashLength> block{};
    // Starting at kHashLength makes the first request hash block 0 before any byte is handed out.
    std::size_t used = kHashLength;
  };
  // The state is shared, so every copy of the returned function continues the same stream rather
  // than restarting it.
  auto state = std::make_shared<State>();
  state->seed = ToBytes(seed);
  return [state](std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (state->used == kHashLength) {
        std::array<std::uint8_t, 8> counter{};
        // The block counter is little-endian in eight bytes. Each block yields 32 bytes, which are
        // consumed across calls.
        for (int b = 0; b < 8; ++b)
          counter[b] = static_cast<std::uint8_t>(state->counter >> (8 * b));
        ++state->counter;
        if (!Sha256(state->seed, counter, state->block.data())) return false;
        state->used = 0;
      }
      out[i] = state->block[state->used++];
    }
    return true;
  };
}

Status BuildSd2Blob(ByteSpan certificate, const Sd2Contents& contents, Bytes& blob,
                    const RandomSource& random) {
  // Cleared first, so on any failure the caller sees an empty blob. The result is assigned only at
  // the very end.
  blob.clear();
  if (!random) return kFail;
  if (contents.documentSha256 && contents.documentSha256->size() != kHashLength) return kFail;
  X509Ptr cert = ReadCertificate(certificate);
  EVP_PKEY* publicKey = cert ? X509_get0_pubkey(cert.get()) : nullptr;
  if (publicKey == nullptr || EVP_PKEY_get_base_id(publicKey) != EVP_PKEY_RSA) {
    // The certificate and key checks can leave entries on OpenSSL's error queue, so it is emptied
    // before returning.
    ERR_clear_error();
    return kFail;
  }

  Bytes contentKey(kSd2ContentKeySize);
  Bytes wrapped;
  // The destructor wipes the content key on every return path, whether success or one of the early
  // failures.
  struct Wipe {
    Bytes& key;
    ~Wipe() { SecureWipe(key); }
  } wipe{contentKey};
  if (!random(contentKey.data(), contentKey.size()) ||
      !WrapContentKey(publicKey, contentKey, random, wrapped)) {
    ERR_clear_error();
    return kFail;
  }

  struct Entry {
    std::uint32_t bit;
    Bytes plain;
  };
  std::vector<Entry> entries;
  // Entries are sealed in the order they are pushed here. The container comes first, and each
  // optional member is included only when set.
  entries.push_back({kSd2Container, contents.container});
  if (contents.signingTime) {
    Bytes t(8);
    // The signing time is stored as eight bytes, least significant first.
    for (int i = 0; i < 8; ++i) t[i] = static_cast<std::uint8_t>(*contents.signingTime >> (8 * i));
    entries.push_back({kSd2SigningTime, std::move(t)});
  }
  auto addText = [&entries](std::uint32_t bit, const std::optional<std::string>& text) {
    if (text) entries.push_back({bit, ToBytes(*text)});
  };
  addText(kSd2UserId, contents.userId);
  addText(kSd2Machine, contents.machine);
  addText(kSd2PadSerial, contents.padSerial);
  addText(kSd2PadModel, contents.padModel);
  if (contents.documentSha256) entries.push_back({kSd2DocumentHash, *contents.documentSha256});
  if (contents.certificate) entries.push_back({kSd2Certificate, *contents.certificate});

  // Header layout: 4-byte magic, u16 version, u16 wrapped-key length, the wrapped key, then a u16
  // entry count. The sealed items follow.
  Bytes out(8 + wrapped.size() + 2);
  std::memcpy(out.data(), kSd2Magic, 4);
  WriteU16(out.data() + 4, kSd2Version);
  WriteU16(out.data() + 6, static_cast<std::uint16_t>(wrapped.size()));
  std::memcpy(out.data() + 8, wrapped.data(), wrapped.size());
  WriteU16(out.data() + 8 + wrapped.size(), static_cast<std::uint16_t>(entries.size()));
  std::array<std::uint8_t, kSd2NonceSize> nonce{};
  // Each item gets fresh nonce bytes from the same source, drawn after the content key and the
  // OAEP seed.
  for (const Entry& e : entries) {
    if (!random(nonce.data(), nonce.size()) ||
        !SealSd2Item(contentKey, e.bit, e.plain, nonce, out)) {
      ERR_clear_error();
      return kFail;
    }
  }
  blob = std::move(out);
  return kOk;
}

std::string Sd2BiometricElement(ByteSpan blob) {
  const std::string base64 = EncodeBase64(blob);
  std::string out = "<biometric>";
  // Cuts the Base64 into 76-character lines. For example, 200 characters become 76, 76 and 48,
  // with two joints between them.
  for (std::size_t pos = 0; pos < base64.size(); pos += 76) {
    if (pos > 0) out += "&#xD;\n";
    out.append(base64, pos, 76);
  }
  out += "</biometric>";
  return out;
}

}  // namespace kv

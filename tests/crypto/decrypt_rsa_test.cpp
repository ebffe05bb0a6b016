/*
 * Tests the three RSA decryption calls: DecryptWithPfx on PKCS #12 bundles, DecryptWithPemKey on
 * DER keys loaded from PEM files, and DecryptSignData, which gets a flag that is true with bundle
 * data and false with a DER key. Ciphertext comes from the openssl command-line tool through
 * OpensslEncryptBlocks, and ThreeBlocksForA caches key A's 600-byte case for every test that needs
 * it. The checks cover round trips, wrong keys and passwords, partial blocks, a modulus above 4096
 * bits, which certificate a bundle's key is matched with, and what each path leaves in the output
 * after a failure.
 */
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include "base/openssl_handles.h"
#include "crypto/decrypt_rsa.h"
#include "crypto/key_file.h"
#include "crypto/test_keys.h"

namespace kv {
namespace {

using testing::KeyPath;
using testing::kKeyPassword;
using testing::OpensslEncryptBlocks;
using testing::ReadFileBytes;

// Deterministic message where byte i is (i*31 + 7) mod 256, so byte 0 is 7 and byte 1 is 38. Any
// prefix of Message(600) equals Message(k) for the shorter length, and PartialBlocks relies on
// that when it compares against Message(245).
Bytes Message(std::size_t n) {
  Bytes m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return m;
}

// isPfx starts true, so the EXPECT_FALSE proves LoadKeyFile set it to false for a PEM file rather
// than leaving it unchanged. The bytes are returned even if an expectation fails, so the caller's
// checks still run.
Bytes PemKeyDer(const std::string& file) {
  Bytes key;
  bool isPfx = true;
  EXPECT_EQ(LoadKeyFile(KeyPath(file), key, isPfx), kOk);
  EXPECT_FALSE(isPfx);
  return key;
}

// Argument order differs from DecryptWithPemKey: here the output comes last, while
// DecryptWithPemKey takes it first.
Status ViaPfx(const std::string& file, const std::string& password, ByteSpan encrypted,
              Bytes& plain) {
  return DecryptWithPfx(ReadFileBytes(KeyPath(file)), encrypted, password, plain);
}

// 600 bytes in three blocks (245 + 245 + 110), encrypted by the openssl tool.
const Bytes& ThreeBlocksForA() {
  // Built once for the whole process because each build runs the external tool. Under the 2048-bit
  // key each chunk becomes a 256-byte block, so the cache holds 768 bytes.
  static const Bytes cipher = OpensslEncryptBlocks(KeyPath("rsa2048-a.crt"), Message(600), 245);
  return cipher;
}

TEST(DecryptRsa, DataEncryptedByOpensslDecryptsOnBothPaths) {
  const Bytes& cipher = ThreeBlocksForA();
  ASSERT_EQ(cipher.size(), 3 * 256u);
  // The password is empty for the file whose name contains nopass and kKeyPassword for the other
  // two.
  for (const char* pfx : {"rsa2048-a.pfx", "rsa2048-a-legacy.pfx", "rsa2048-a-nopass.pfx"}) {
    SCOPED_TRACE(pfx);
    const std::string password =
        std::string(pfx).find("nopass") != std::string::npos ? "" : kKeyPassword;
    // The output starts as {9}, so the equality check proves the call replaced it rather than
    // appending to it.
    Bytes plain{9};
    EXPECT_EQ(ViaPfx(pfx, password, cipher, plain), kOk);
    EXPECT_EQ(plain, Message(600));
    plain = {9};
    // Same bundle through DecryptSignData with the flag true. Its argument order is data, key,
    // flag, output, password.
    EXPECT_EQ(DecryptSignData(cipher, ReadFileBytes(KeyPath(pfx)), true, plain, password), kOk);
    EXPECT_EQ(plain, Message(600));
  }
  for (const char* pem : {"rsa2048-a.key", "rsa2048-a-body.key"}) {
    SCOPED_TRACE(pem);
    Bytes plain{9};
    EXPECT_EQ(DecryptWithPemKey(plain, cipher, PemKeyDer(pem)), kOk);
    EXPECT_EQ(plain, Message(600));
    plain = {9};
    // A nonsense password still succeeds with the flag false, because the key is already plain
    // DER.
    EXPECT_EQ(DecryptSignData(cipher, PemKeyDer(pem), false, plain, "ignored"), kOk);
    EXPECT_EQ(plain, Message(600));
  }
}

TEST(DecryptRsa, KeyThatDoesNotMatchFails) {
  const Bytes forB = OpensslEncryptBlocks(KeyPath("rsa2048-b.crt"), Message(200), 245);
  // Key A's first block is valid for A, so the mixed stream fails only at its second block.
  Bytes mixed(ThreeBlocksForA().begin(), ThreeBlocksForA().begin() + 256);  // A's first block
  mixed.insert(mixed.end(), forB.begin(), forB.end());                      // then one of B's

  // Both streams must fail as a whole under key A.
  for (const Bytes* cipher : {&forB, static_cast<const Bytes*>(&mixed)}) {
    Bytes plain{9};
    EXPECT_EQ(ViaPfx("rsa2048-a.pfx", kKeyPassword, *cipher, plain), kFail);
    EXPECT_TRUE(plain.empty());  // nothing of the good block survives
    plain = {9};
    EXPECT_EQ(DecryptWithPemKey(plain, *cipher, PemKeyDer("rsa2048-a.key")), kFail);
    EXPECT_TRUE(plain.empty());
  }
  Bytes plain;
  // B's own bundle decrypts the same data, so the failures above come from the key and not from
  // the data.
  EXPECT_EQ(ViaPfx("rsa2048-b.pfx", kKeyPassword, forB, plain), kOk);
  EXPECT_EQ(plain, Message(200));
  // A wrong password on an otherwise good bundle also fails.
  EXPECT_EQ(ViaPfx("rsa2048-a.pfx", "wrong", ThreeBlocksForA(), plain), kFail);
}

TEST(DecryptRsa, PartialBlocks) {
  const Bytes& cipher = ThreeBlocksForA();
  // 511 bytes: one whole 256-byte block followed by 255 bytes of the next one.
  const ByteSpan twoMinusOne = ByteSpan(cipher).first(511);
  Bytes plain;
  // The PKCS #12 path takes the whole first block and ignores the rest...
  EXPECT_EQ(ViaPfx("rsa2048-a.pfx", kKeyPassword, twoMinusOne, plain), kOk);
  EXPECT_EQ(plain, Bytes(Message(245)));
  // ...the PEM path wants whole blocks only.
  EXPECT_EQ(DecryptWithPemKey(plain, twoMinusOne, PemKeyDer("rsa2048-a.key")), kFail);
  // Less than one block is no data on either path.
  EXPECT_EQ(ViaPfx("rsa2048-a.pfx", kKeyPassword, ByteSpan(cipher).first(255), plain), kFail);
  EXPECT_EQ(DecryptWithPemKey(plain, ByteSpan(cipher).first(255), PemKeyDer("rsa2048-a.key")),
            kFail);
}

TEST(DecryptRsa, ModulusAbove4096BitsOnlyOnThePkcs12Path) {
  // A 4160-bit modulus is 520 bytes, so the 100-byte message fits in one 520-byte block.
  const Bytes cipher = OpensslEncryptBlocks(KeyPath("rsa4160.crt"), Message(100), 245);
  ASSERT_EQ(cipher.size(), 520u);
  Bytes plain;
  // The PEM path refuses a modulus this large while the PKCS #12 path decrypts it.
  EXPECT_EQ(DecryptWithPemKey(plain, cipher, PemKeyDer("rsa4160.key")), kFail);
  EXPECT_EQ(ViaPfx("rsa4160.pfx", kKeyPassword, cipher, plain), kOk);
  EXPECT_EQ(plain, Message(100));
}

// The key's certificate is the one with the last friendly name, or the first
// one when none has a name; only A's certificate has a key in these files.
TEST(DecryptRsa, CertificateChoiceByFriendlyName) {
  struct Case {
    const char* file;
    Status expected;
  };
  const std::vector<Case> cases = {
      {"a-then-b-unnamed.pfx", kOk},        // first: A
      {"a-named-then-b-unnamed.pfx", kOk},  // the only name: A
      {"a-then-b-named.pfx", kFail},        // the only name: B
      {"a-named-then-b-named.pfx", kFail},  // the last name: B
  };
  // Every case decrypts key A's data, so kOk means the key was matched with A's certificate and
  // kFail means B's.
  for (const Case& c : cases) {
    Bytes plain;
    EXPECT_EQ(ViaPfx(c.file, kKeyPassword, ThreeBlocksForA(), plain), c.expected) << c.file;
  }
}

// openssl's tool always puts the key's certificate first; build the other
// order, B (no key) before A, with the library.
Bytes PfxBThenA(bool nameA) {
  // The FILE handle is closed when the lambda returns, after the certificate has been read.
  auto readCert = [](const std::string& file) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(KeyPath(file).c_str(), "r"), fclose);
    return X509Ptr(PEM_read_X509(f.get(), nullptr, nullptr, nullptr));
  };
  std::unique_ptr<FILE, int (*)(FILE*)> keyFile(fopen(KeyPath("rsa2048-a.key").c_str(), "r"),
                                                fclose);
  EvpPkeyPtr key(PEM_read_PrivateKey(keyFile.get(), nullptr, nullptr, nullptr));
  X509Ptr a = readCert("rsa2048-a.crt"), b = readCert("rsa2048-b.crt");
  // With length -1, X509_alias_set1 takes the string up to its NUL and stores it as the
  // certificate's friendly name.
  if (nameA) X509_alias_set1(a.get(), reinterpret_cast<const unsigned char*>("Signer A"), -1);
  // The stack holds only pointers, so a and b must outlive PKCS12_create. sk_X509_free frees the
  // stack itself but not the certificates.
  STACK_OF(X509)* chain = sk_X509_new_null();
  sk_X509_push(chain, b.get());
  sk_X509_push(chain, a.get());
  // The certificate argument is null, so A reaches the bundle only through the chain, placed after
  // B.
  Pkcs12Ptr p12(PKCS12_create(kKeyPassword, nullptr, key.get(), nullptr, chain, 0, 0, 0, 0, 0));
  sk_X509_free(chain);
  unsigned char* der = nullptr;
  // i2d_PKCS12 allocates der when it starts as null. A failed create or encode gives a length of 0
  // or below, and max(length, 0) turns that into an empty result.
  const int length = p12 ? i2d_PKCS12(p12.get(), &der) : 0;
  Bytes out(der, der + std::max(length, 0));
  OPENSSL_free(der);
  return out;
}

TEST(DecryptRsa, CertificateChoiceWithTheKeyCertificateSecond) {
  Bytes plain;
  // Named, A is chosen even though it comes second.
  EXPECT_EQ(DecryptWithPfx(PfxBThenA(true), ThreeBlocksForA(), kKeyPassword, plain), kOk);
  EXPECT_EQ(plain, Message(600));
  // Unnamed, the first certificate, B, is chosen, and A's data fails.
  EXPECT_EQ(DecryptWithPfx(PfxBThenA(false), ThreeBlocksForA(), kKeyPassword, plain), kFail);
}

TEST(DecryptRsa, BadInput) {
  const Bytes pfx = ReadFileBytes(KeyPath("rsa2048-a.pfx"));
  const Bytes der = PemKeyDer("rsa2048-a.key");
  const Bytes& good = ThreeBlocksForA();
  Bytes garbageKey = der;
  garbageKey[garbageKey.size() / 2] ^= 0xff;  // a prime or exponent no longer fits
  struct Case {
    const char* what;
    Bytes encrypted;
    Bytes pfxKey;
    Bytes pemKey;
  };
  const std::vector<Case> cases = {
      {"empty data", {}, pfx, der},
      {"block of 0xff, above the modulus", Bytes(256, 0xff), pfx, der},
      {"block of zeros", Bytes(256, 0), pfx, der},
      {"misaligned", Bytes(good.begin() + 1, good.end()), pfx, der},
      {"empty key", good, {}, {}},
      {"truncated key", good, Bytes(pfx.begin(), pfx.begin() + 100),
       Bytes(der.begin(), der.begin() + 100)},
      {"damaged key", good, Bytes(pfx.begin(), pfx.end() - 1), garbageKey},
      {"key of the other kind", good, der, pfx},
  };
  // Every row must fail on both paths and leave the {9} output empty. In the last row the DER key
  // and the bundle are swapped between the paths.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes plain{9};
    EXPECT_EQ(DecryptWithPfx(c.pfxKey, c.encrypted, kKeyPassword, plain), kFail);
    EXPECT_TRUE(plain.empty());
    plain = {9};
    EXPECT_EQ(DecryptWithPemKey(plain, c.encrypted, c.pemKey), kFail);
    EXPECT_TRUE(plain.empty());
  }
  // A modulus of 129 bytes is refused even though the data is whole blocks.
  const std::string der1028 = test::ProcessTempDir() / "rsa1028.der";
  // Converts the PEM key to unencrypted PKCS #8 DER, the form passed to DecryptWithPemKey below.
  testing::RunTool("openssl pkcs8 -topk8 -nocrypt -outform DER -in '" + KeyPath("rsa1028.key") +
                   "' -out '" + der1028 + "'");
  // 1028 bits round up to 129 bytes per block, so 200 bytes in 100-byte chunks give two blocks of
  // 129.
  const Bytes odd = OpensslEncryptBlocks(KeyPath("rsa1028.key"), Message(200), 100);
  ASSERT_EQ(odd.size(), 2 * 129u);
  Bytes oddPlain;
  EXPECT_EQ(DecryptWithPemKey(oddPlain, odd, ReadFileBytes(der1028)), kFail);
  Bytes plain;
  // An elliptic-curve bundle holds no RSA key, so the PKCS #12 path fails even on good data.
  EXPECT_EQ(DecryptWithPfx(ReadFileBytes(KeyPath("ec-p256.pfx")), good, kKeyPassword, plain),
            kFail);
}

TEST(DecryptRsa, SignDataKeepsOrEmptiesTheOutput) {
  const Bytes before{1, 2, 3};
  Bytes plain = before;
  // Empty data on the PKCS #12 path empties the output.
  EXPECT_EQ(DecryptSignData({}, ReadFileBytes(KeyPath("rsa2048-a.pfx")), true, plain, kKeyPassword),
            kFail);
  EXPECT_TRUE(plain.empty());
  plain = before;  // a failing PKCS #12 decryption leaves it alone
  EXPECT_EQ(DecryptSignData(ThreeBlocksForA(), ReadFileBytes(KeyPath("rsa2048-b.pfx")), true, plain,
                            kKeyPassword),
            kFail);
  EXPECT_EQ(plain, before);
  // A failing PEM decryption through DecryptSignData empties the output, unlike the failing PKCS
  // #12 case just above.
  EXPECT_EQ(DecryptSignData(ThreeBlocksForA(), PemKeyDer("rsa2048-b.key"), false, plain, ""),
            kFail);
  EXPECT_TRUE(plain.empty());
}

}  // namespace
}  // namespace kv

/*
 * Checks BuildSd2Blob output with tools outside the writer. ParseSd2Blob splits the blob, the
 * openssl command line unwraps the content key with RSA-OAEP over SHA-256, and Crypto++ AES-GCM
 * opens each item with its header as associated data. Other tests cover reproducibility under
 * SeededRandom, refusal of unusable inputs, and the line breaks of Sd2BiometricElement.
 */
#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <gtest/gtest.h>

#include "base/base64.h"
#include "components/sd2_format.h"
#include "kitlib/sd2_writer.h"
#include "crypto/test_keys.h"

namespace kv {
namespace {

using testing::KeyPath;
using testing::ReadFileBytes;

// Opens one item with Crypto++, an implementation independent of the writer's.
Bytes OpenWithCryptopp(ByteSpan key, const Sd2Item& item) {
  // MAC_AT_BEGIN needs the tag before the ciphertext, and the header goes on the AAD channel,
  // closed before the ciphertext. THROW_EXCEPTION makes a tag mismatch throw, failing the test,
  // instead of returning bytes.
  CryptoPP::GCM<CryptoPP::AES>::Decryption gcm;
  gcm.SetKeyWithIV(key.data(), key.size(), item.nonce.data(), item.nonce.size());
  CryptoPP::AuthenticatedDecryptionFilter filter(
      gcm, nullptr,
      CryptoPP::AuthenticatedDecryptionFilter::MAC_AT_BEGIN |
          CryptoPP::AuthenticatedDecryptionFilter::THROW_EXCEPTION,
      kSd2TagSize);
  filter.ChannelPut(CryptoPP::DEFAULT_CHANNEL, item.tag.data(), item.tag.size());
  filter.ChannelPut(CryptoPP::AAD_CHANNEL, item.header.data(), item.header.size());
  filter.ChannelMessageEnd(CryptoPP::AAD_CHANNEL);
  filter.ChannelPut(CryptoPP::DEFAULT_CHANNEL, item.ciphertext.data(), item.ciphertext.size());
  filter.ChannelMessageEnd(CryptoPP::DEFAULT_CHANNEL);
  Bytes out(filter.MaxRetrievable());
  filter.Get(out.data(), out.size());
  return out;
}

TEST(Sd2Writer, BlobOpensWithTheOpensslToolAndCryptopp) {
  Sd2Contents contents;
  contents.container = ToBytes("<SIGNATURE_DATA><MACHINE>pc</MACHINE></SIGNATURE_DATA>");
  contents.padModel = "Pad 7";
  Bytes blob;
  // The PEM form of the certificate; DER is tried below.
  ASSERT_EQ(BuildSd2Blob(ReadFileBytes(KeyPath("rsa2048-a.crt")), contents, blob, SystemRandom()),
            kOk);

  Sd2Blob parsed;
  ASSERT_TRUE(ParseSd2Blob(blob, parsed));
  // 256 bytes is one RSA 2048 block.
  ASSERT_EQ(parsed.wrappedKey.size(), 256u);
  ASSERT_EQ(parsed.items.size(), 2u);
  EXPECT_EQ(parsed.items[0].bit, kSd2Container);
  EXPECT_EQ(parsed.items[1].bit, kSd2PadModel);

  const std::string wrapped = test::ProcessTempDir() / "wrapped.bin";
  const std::string unwrapped = test::ProcessTempDir() / "content-key.bin";
  testing::WriteFileBytes(wrapped, parsed.wrappedKey);
  testing::RunTool("openssl pkeyutl -decrypt -inkey '" + KeyPath("rsa2048-a.key") +
                   "' -pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:sha256"
                   " -pkeyopt rsa_mgf1_md:sha256 -in '" +
                   wrapped + "' -out '" + unwrapped + "'");
  const Bytes contentKey = ReadFileBytes(unwrapped);
  // A 32-byte content key means AES-256.
  ASSERT_EQ(contentKey.size(), 32u);
  EXPECT_EQ(OpenWithCryptopp(contentKey, parsed.items[0]), contents.container);
  EXPECT_EQ(OpenWithCryptopp(contentKey, parsed.items[1]), ToBytes("Pad 7"));
}

// The same seed gives the same bytes; another seed or system randomness gives other bytes of the
// same size.
TEST(Sd2Writer, SeededOutputIsReproducible) {
  Sd2Contents contents;
  contents.container = ToBytes("<SIGNATURE_DATA/>");
  contents.signingTime = 1;
  const std::string der = test::ProcessTempDir() / "a.der";
  testing::RunTool("openssl x509 -in '" + KeyPath("rsa2048-a.crt") + "' -outform DER -out '" + der +
                   "'");
  const Bytes cert = ReadFileBytes(der);

  Bytes a, b, c, d;
  ASSERT_EQ(BuildSd2Blob(cert, contents, a, SeededRandom("seed")), kOk);
  ASSERT_EQ(BuildSd2Blob(cert, contents, b, SeededRandom("seed")), kOk);
  ASSERT_EQ(BuildSd2Blob(cert, contents, c, SeededRandom("other")), kOk);
  ASSERT_EQ(BuildSd2Blob(cert, contents, d, SystemRandom()), kOk);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, d);
  EXPECT_EQ(a.size(), d.size());

  // Nonces of one blob differ from item to item.
  Sd2Blob parsed;
  ASSERT_TRUE(ParseSd2Blob(a, parsed));
  // std::equal with three iterators compares as many bytes of the second nonce as the first nonce
  // holds.
  EXPECT_FALSE(std::equal(parsed.items[0].nonce.begin(), parsed.items[0].nonce.end(),
                          parsed.items[1].nonce.begin()));
}

// An EC certificate, a private key file, garbage, no bytes, a random source that fails, an empty
// RandomSource and a 31-byte document hash each give kFail; the blob is emptied on failure.
TEST(Sd2Writer, Refusals) {
  Sd2Contents contents;
  contents.container = ToBytes("x");
  const Bytes rsa = ReadFileBytes(KeyPath("rsa2048-a.crt"));
  Bytes blob{1, 2, 3};

  EXPECT_EQ(BuildSd2Blob(ReadFileBytes(KeyPath("ec-p256.crt")), contents, blob, SystemRandom()),
            kFail);
  EXPECT_TRUE(blob.empty());
  EXPECT_EQ(BuildSd2Blob(ReadFileBytes(KeyPath("rsa2048-a.key")), contents, blob, SystemRandom()),
            kFail);
  EXPECT_EQ(BuildSd2Blob(ToBytes("garbage"), contents, blob, SystemRandom()), kFail);
  EXPECT_EQ(BuildSd2Blob({}, contents, blob, SystemRandom()), kFail);
  EXPECT_EQ(BuildSd2Blob(rsa, contents, blob, [](std::uint8_t*, std::size_t) { return false; }),
            kFail);
  EXPECT_EQ(BuildSd2Blob(rsa, contents, blob, RandomSource{}), kFail);
  contents.documentSha256 = Bytes(31);
  EXPECT_EQ(BuildSd2Blob(rsa, contents, blob, SystemRandom()), kFail);
}

TEST(Sd2Writer, BiometricElementLines) {
  Bytes blob(200);
  for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<std::uint8_t>(i * 7);
  const std::string element = Sd2BiometricElement(blob);
  ASSERT_TRUE(element.starts_with("<biometric>"));
  ASSERT_TRUE(element.ends_with("</biometric>"));
  // 11 is the length of "<biometric>" and 23 is 11 plus the 12 of "</biometric>".
  const std::string body = element.substr(11, element.size() - 23);
  // 200 bytes are 268 Base64 characters: lines of 76, 76, 76 and 40.
  EXPECT_EQ(body.find("&#xD;\n"), 76u);
  EXPECT_EQ(body.size(), 268u + 3 * 6);
  auto decoded = DecodeBase64(RemoveAll(body, "&#xD;\n"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, blob);
  // 57 bytes are exactly 76 characters, one line with no break.
  EXPECT_EQ(Sd2BiometricElement(ByteSpan(blob).first(57)).find("&#xD;"), std::string::npos);
}

}  // namespace
}  // namespace kv

/*
 * Tests field decryption: the built-in-key standard Blowfish method, RSA with PEM or PKCS #12
 * keys, and the pad-library path for SD2 biometric elements. For each case DecryptFieldData is
 * checked for its status, the method it chose, the stage it reached, its plaintext and its user
 * messages. The cases show that the XML, the version and the data together decide the method. The
 * SD2 elements are written here for test key A with the kit's writer. Further tests cover the
 * PEM/KEY path endings and how DecryptWithPadLibrary fails on damaged elements and wrong keys.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/base64.h"
#include "components/sd2_library.h"
#include "kitlib/sd2_writer.h"
#include "crypto/blowfish.h"
#include "crypto/decrypt_field_data.h"
#include "crypto/decrypt_pad_library.h"
#include "crypto/decrypt_standard.h"
#include "crypto/format_keys.h"
#include "crypto/test_keys.h"
#include "support/test_files.h"

namespace kv {
namespace {

using testing::KeyPath;
using testing::kKeyPassword;
using testing::ReadFileBytes;
using test::FromHex;

// Bytes 0, 1, 2 and so on, wrapping after 255.
Bytes Counting(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i);
  return b;
}

TEST(DecryptStandard, KnownAnswerAndZeroPaddedTail) {
  Bytes plain;
  // Known answer: these 16 cipher bytes decrypt under the built-in standard key to bytes 0..15.
  ASSERT_EQ(DecryptStandard(FromHex("de0248725949c65f3970ce99b52c5aff"), plain, FormatKeySettings{}), kOk);
  EXPECT_EQ(plain, Counting(16));

  // 13 bytes: two blocks, the missing three bytes taken as zeros.
  const Bytes cipher = FromHex("de0248725949c65f3970ce99b5");
  ASSERT_EQ(DecryptStandard(cipher, plain, FormatKeySettings{}), kOk);
  // The output rounds up to whole blocks, 13 bytes to 16.
  ASSERT_EQ(plain.size(), 16u);
  EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 8), Counting(8));
  Bytes padded = cipher;
  padded.resize(16, 0);
  const SecretBytes key = BuiltInFormatKey(FormatKey::Standard);
  // The expected result comes from decrypting the zero-padded cipher directly with the same
  // built-in key.
  ASSERT_TRUE(BlowfishDecryptEcb(key.data(), key.size(), padded.data(), 16, padded.data()));
  EXPECT_EQ(plain, padded);

  // Empty input fails and leaves plain empty.
  EXPECT_EQ(DecryptStandard({}, plain, FormatKeySettings{}), kFail);
  EXPECT_TRUE(plain.empty());
}

// A tiny SD2 element for key A, with the user item.
std::string Sd2Element(const Bytes& container, std::optional<std::string> user = "user") {
  Sd2Contents contents;
  contents.container = container;
  contents.userId = std::move(user);
  contents.signingTime = 1700000000;
  Bytes blob;
  EXPECT_EQ(
      BuildSd2Blob(ReadFileBytes(KeyPath("rsa2048-a.crt")), contents, blob, SeededRandom("t")),
      kOk);
  return Sd2BiometricElement(blob);
}

const Bytes kContainer =
    ToBytes("<SIGNATURE_DATA><MACHINE>pc</MACHINE><SIGN_DATA>x</SIGN_DATA></SIGNATURE_DATA>");

TEST(DecryptFieldData, ChoiceOfMethodAndMessages) {
  // A copy with a capitalized ".Pem" ending checks that detection ignores case.
  const std::string pemCopy = test::ProcessTempDir() / "key.Pem";
  std::filesystem::copy_file(KeyPath("rsa2048-a.key"), pemCopy,
                             std::filesystem::copy_options::overwrite_existing);
  const Bytes rsa = testing::OpensslEncryptBlocks(KeyPath("rsa2048-a.crt"), kContainer, 245);
  // Encrypted for key B, so key A's PKCS #12 file loads but decryption fails without a message.
  const Bytes rsaForB = testing::OpensslEncryptBlocks(KeyPath("rsa2048-b.crt"), kContainer, 245);
  const Bytes standard = FromHex("de0248725949c65f3970ce99b52c5aff");
  const Bytes sd2 = ToBytes("<SIGNATURE_INFO/>" + Sd2Element(kContainer));
  const std::string pfx = KeyPath("rsa2048-a.pfx");
  const std::string standardXml = "<SIGNATURE_INFO><METHOD_INFO>Standard</METHOD_INFO>";

  const DecryptMessage keyLoad{MessageId{2025}, "The loading of the private key failed.", "",
                               MessageIcon::Error};
  const DecryptMessage pemWarning{
      MessageId{2055},
      "KEY and PEM format is not supported for this document. Please use PKCS#12 (.pfx, .p12)!", "",
      MessageIcon::Warning};
  // Message text is matched whole, including caption and icon.
  const DecryptMessage wrongPassword{MessageId::OutsideTable, "The PKCS#12 file does not open with this password.",
                                     "Valdrone SD2 Error", MessageIcon::Error};

  struct Case {
    const char* what;
    Bytes encrypted;
    std::string xml, version, keyPath, password;
    Status status;
    DecryptMethod method;
    DecryptStage stage;
    Bytes plain;
    std::vector<DecryptMessage> messages;
  };
  // The standard cases pass "/" as the key path, showing that no key file is read. The position-0
  // case falls back to RSA and fails at key load.
  const std::vector<Case> cases = {
      {"standard, no key file needed",
       standard,
       standardXml,
       "10",
       "/",
       "",
       kOk,
       DecryptMethod::Standard,
       DecryptStage::Done,
       Counting(16),
       {}},
      {"standard also for version 11",
       standard,
       standardXml,
       "11",
       "/",
       "",
       kOk,
       DecryptMethod::Standard,
       DecryptStage::Done,
       Counting(16),
       {}},
      {"standard tag at position 0 does not count",
       standard,
       "<METHOD_INFO>Standard</METHOD_INFO>",
       "10",
       "/",
       "",
       kFail,
       DecryptMethod::Rsa,
       DecryptStage::KeyLoad,
       {},
       {keyLoad}},
      {"RSA with a PEM key",
       rsa,
       "<X/>",
       "10",
       KeyPath("rsa2048-a.key"),
       "",
       kOk,
       DecryptMethod::Rsa,
       DecryptStage::Done,
       kContainer,
       {}},
      {"RSA with a PKCS #12 key",
       rsa,
       "",
       "10",
       pfx,
       kKeyPassword,
       kOk,
       DecryptMethod::Rsa,
       DecryptStage::Done,
       kContainer,
       {}},
      {"RSA with a key that does not match",
       rsaForB,
       "",
       "10",
       pfx,
       kKeyPassword,
       kFail,
       DecryptMethod::Rsa,
       DecryptStage::Decryption,
       {},
       {}},
      {"key file that does not load",
       rsa,
       "",
       "10",
       KeyPath("rsa2048-a-pkcs1.pem"),
       "",
       kFail,
       DecryptMethod::Rsa,
       DecryptStage::KeyLoad,
       {},
       {keyLoad}},
      {"pad library",
       sd2,
       "",
       "11",
       pfx,
       kKeyPassword,
       kOk,
       DecryptMethod::PadLibrary,
       DecryptStage::Done,
       kContainer,
       {}},
      {"pad library, wrong password",
       sd2,
       "",
       "11",
       pfx,
       "wrong",
       -3,
       DecryptMethod::PadLibrary,
       DecryptStage::Decryption,
       {},
       {wrongPassword}},
      {"pad library with a PEM key",
       sd2,
       "",
       "11",
       pemCopy,
       "",
       kFail,
       DecryptMethod::PadLibrary,
       DecryptStage::KeyFormat,
       {},
       {pemWarning}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FormatKeySettings formatKeys;
    // Keys are built afresh for each case with default format keys.
    CommandKeys keys(c.keyPath, SecretText(c.password), formatKeys);
    FieldDecryption r = DecryptFieldData(c.encrypted, c.xml, c.version, keys, MakeSd2Library);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.stage, c.stage);
    EXPECT_EQ(r.plaintext, c.plain);
    // The message lists are compared whole, so an unexpected extra message fails too.
    EXPECT_EQ(r.messages, c.messages);
  }
}

TEST(DecryptFieldData, PemOrKeyPathEndings) {
  // Case-insensitive endings in "pem" or "key", even without a dot as in "monkey". A trailing
  // space or a bare "em" does not count.
  for (const char* yes : {"a.pem", "key.Pem", "x.KEY", "x.pfx.key", "/k/monkey"})
    EXPECT_TRUE(IsPemOrKeyPath(yes)) << yes;
  for (const char* no : {"a.pfx", "a.p12", "em", "", "a.pem "})
    EXPECT_FALSE(IsPemOrKeyPath(no)) << no;
}

TEST(DecryptWithPadLibrary, ElementWithinTextAndEscapedLineBreaks) {
  const Bytes key = ReadFileBytes(KeyPath("rsa2048-a.pfx"));
  // 300 bytes become 400 Base64 characters, more than one line.
  const Bytes big(300, 'z');  // a blob long enough for several Base64 lines
  const std::string element = Sd2Element(big);
  // Escaped line breaks must be present for the test to exercise their removal.
  ASSERT_NE(element.find("&#xD;\n"), std::string::npos);
  // plain starts non-empty, so an overwrite can be seen.
  Bytes plain{1};
  std::vector<DecryptMessage> messages;
  Sd2Library library;
  EXPECT_EQ(
      DecryptWithPadLibrary(library, plain, ToBytes("<a>before</a>" + element), key, kKeyPassword, messages),
      kOk);
  EXPECT_EQ(plain, big);
  EXPECT_TRUE(messages.empty());
}

TEST(DecryptWithPadLibrary, Failures) {
  const Bytes key = ReadFileBytes(KeyPath("rsa2048-a.pfx"));
  const std::string good = Sd2Element(kContainer);
  // Damage the user item (the last one) so that only the item calls notice.
  std::string body = RemoveAll(good.substr(11, good.size() - 23), "&#xD;\n");
  Bytes blob = *DecodeBase64(body);
  // Twenty bytes from the end lies inside the last item, so the block still parses and only that
  // item's authentication fails.
  blob[blob.size() - 20] ^= 1;
  const std::string forgedItem = Sd2BiometricElement(blob);

  struct Case {
    const char* what;
    std::string data;
    Status status;
    std::string message;  // empty: none
  };
  // Missing, empty, unterminated or non-Base64 elements fail with kFail and no message. Decodable
  // but bad content gets a negative code and one message.
  const std::vector<Case> cases = {
      {"no element", "<SIGNATURE_INFO/>", kFail, ""},
      {"empty element", "<biometric></biometric>", kFail, ""},
      {"element cut short", "<biometric>QUJD", kFail, ""},
      {"not Base64", "<biometric>%%%%</biometric>", kFail, ""},
      {"not an SD2 blob", "<biometric>QUJDREVGR0g=</biometric>", -2,
       "The signature data is not an SD2 block, or it is truncated."},
      {"an item that fails authentication", forgedItem, -5,
       "The signature data has been altered: an item fails authentication."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes plain{1};
    std::vector<DecryptMessage> messages;
    Sd2Library library;
    EXPECT_EQ(DecryptWithPadLibrary(library, plain, ToBytes(c.data), key, kKeyPassword, messages), c.status);
    // Plaintext is cleared in every failure, including the ones without a message.
    EXPECT_TRUE(plain.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text, c.message);
      EXPECT_EQ(messages[0].caption, "Valdrone SD2 Error");
    }
  }
  Bytes plain;
  std::vector<DecryptMessage> messages;
  Sd2Library library;
  // Empty data fails. Key B's file opens with the same password but returns -4 for key A's
  // element.
  EXPECT_EQ(DecryptWithPadLibrary(library, plain, {}, key, kKeyPassword, messages), kFail);
  EXPECT_EQ(DecryptWithPadLibrary(library, plain, ToBytes(good), ReadFileBytes(KeyPath("rsa2048-b.pfx")),
                                  kKeyPassword, messages),
            -4);
}

}  // namespace
}  // namespace kv

// The field verifiers against signatures made by the openssl tool over a
// document laid out in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/crypto_failure_message.h"
#include "base/hex.h"
#include "crypto/integrity_verify.h"
#include "support/signing_material.h"
#include "support/test_files.h"

namespace kv {
namespace {

using test::Quote;

// Range 1 is bytes 0..999, the gap 1000..1199 (where a PDF keeps Contents),
// range 2 bytes 1200..1499, the end of the file.
constexpr const char* kByteRange = "0 1000 1200 300";
// Inside the gap, so a change here lies outside both signed ranges.
constexpr std::size_t kGapByte = 1100;

// Wraps bytes in a DER OCTET STRING: tag 0x04, then the length in short form below 128, as 0x81
// plus one byte below 256, and otherwise as 0x82 plus two big-endian bytes. A 256-byte RSA
// signature therefore starts 04 82 01 00.
Bytes DerOctetString(ByteSpan bytes) {
  Bytes der = {0x04};
  std::size_t n = bytes.size();
  if (n < 0x80) {
    der.push_back(static_cast<std::uint8_t>(n));
  } else if (n < 0x100) {
    der.insert(der.end(), {0x81, static_cast<std::uint8_t>(n)});
  } else {
    der.insert(der.end(), {0x82, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  }
  der.insert(der.end(), bytes.begin(), bytes.end());
  return der;
}

// Each entry ends in a line feed and extra entries go just before the closing >>.
// SubFilterChoosesTheVerifier adds a CR to the sub-filter to test that line ending.
std::string Dictionary(const std::string& subFilter, const std::string& contentsHex,
                       const std::string& byteRange = kByteRange, const std::string& extra = "") {
  return "<<\n/Type /Sig\n/Filter /Adobe.PPKLite\n/SubFilter /" + subFilter +
         "\n/Name (Jane Doe)\n/M (D:20240102030405Z)\n/ByteRange [" + byteRange +
         "]\n/Contents <" + contentsHex + ">\n" + extra + ">>";
}

// How a copy of the document differs from the signed one.
enum class Change { None, InRange1, InRange2, InGap, Appended };

// Fixture holding a 1500-byte letter document, the signed content written once to signed.bin,
// helpers that run openssl to hash or sign that content, and a wrapper around
// ParseIntegrityFields.
class IntegrityVerify : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key and certificate files come from SigningMaterial, made once by openssl; without them
    // no test here can run.
    ASSERT_TRUE(material().ok) << "openssl could not make the test keys";
    document_.resize(1500);
    for (std::size_t i = 0; i < document_.size(); ++i)
      document_[i] = static_cast<std::uint8_t>('A' + (i * 31 + i / 7) % 26);
    // signed.bin holds exactly the bytes kByteRange covers, so openssl signs and hashes the same
    // bytes the verifiers read.
    test::WriteFile(dir_ / "signed.bin", SignedContent());
  }

  static const test::SigningMaterial& material() { return test::SigningMaterial::Get(); }

  Bytes SignedContent() const {
    // Range 1 followed by range 2 gives 1000 + 300 = 1300 bytes, with the gap 1000..1199 left out.
    Bytes content(document_.begin(), document_.begin() + 1000);
    content.insert(content.end(), document_.begin() + 1200, document_.end());
    return content;
  }

  // Writes the document with `change` applied and returns its path.
  std::string Document(Change change) {
    Bytes doc = document_;
    // Each change flips one bit or appends a trailer. Only InRange1 and InRange2 touch signed
    // bytes.
    switch (change) {
      case Change::None: break;
      case Change::InRange1: doc[10] ^= 0x01; break;
      case Change::InRange2: doc[1499] ^= 0x20; break;
      case Change::InGap: doc[kGapByte] ^= 0x01; break;
      case Change::Appended: doc.insert(doc.end(), {'\n', '%', '%', 'E', 'O', 'F', '\n'}); break;
    }
    // A new name on every call, so no earlier document is overwritten while a test still holds its
    // path.
    std::string path = dir_ / ("doc" + std::to_string(counter_++) + ".pdf");
    test::WriteFile(path, doc);
    return path;
  }

  // Runs an openssl command that writes its result to a file; `input` goes
  // last, after the options.
  Bytes Tool(const std::string& command, const std::string& input = "") {
    // Every command writes to the same out.bin, so each result is read back before the next call.
    std::string out = dir_ / "out.bin";
    std::string line = command + " -out " + Quote(out) + (input.empty() ? "" : " " + Quote(input));
    EXPECT_EQ(test::Run(line), 0) << line;
    return test::ReadFile(out);
  }

  Bytes Digest(const std::string& md, const std::string& file) {
    return Tool("openssl dgst -" + md + " -binary", file);
  }

  // Detached CMS over signed.bin. With -noattr there are no signed attributes, and the signature
  // covers the content digest directly.
  Bytes CmsDetached(const std::string& md, bool signedAttributes, const std::string& signerCert) {
    return Tool("openssl cms -sign -binary -outform DER -md " + md + " -in " +
                Quote(dir_ / "signed.bin") + " -signer " + Quote(signerCert) + " -inkey " +
                Quote(material().key) + (signedAttributes ? "" : " -noattr"));
  }

  // Attached CMS whose encapsulated content is the given bytes, used here to embed a raw digest as
  // the signed content.
  Bytes CmsWithContent(ByteSpan content) {
    test::WriteFile(dir_ / "content.bin", content);
    return Tool("openssl cms -sign -binary -nodetach -outform DER -in " +
                Quote(dir_ / "content.bin") + " -signer " + Quote(material().cert) + " -inkey " +
                Quote(material().key));
  }

  // PDFs reserve more room for Contents than the signature needs; the rest is zeros.
  static std::string PaddedHex(ByteSpan der) { return ToHex(der, true) + std::string(64, '0'); }

  // Everything one ParseIntegrityFields call yields: its status, the verified flag, the filled
  // record, and each reported failure turned into an English message.
  struct Outcome {
    Status result;
    bool verified;
    SignatureFieldRecord record;
    std::vector<UiMessage> messages;
  };
  Outcome Parse(const std::string& path, const std::string& dictionary) {
    Outcome o;
    o.result = ParseIntegrityFields(o.record, path, AsBytes(dictionary), o.verified, FormatKeySettings{},
                                    [&](const CryptoFailure& f) {
                                      o.messages.push_back(CryptoFailureMessage(f, Language::English));
                                    });
    return o;
  }

  test::TempDir dir_;
  Bytes document_;
  int counter_ = 0;
};

TEST_F(IntegrityVerify, DetachedMessagesCoverExactlyTheSignedRanges) {
  struct Signing {
    const char* md;
    bool attributes;
  } signings[] = {{"sha256", true}, {"sha1", false}, {"sha512", true}};
  struct Case {
    Change change;
    bool verified;
  } cases[] = {{Change::None, true},      {Change::InRange1, false}, {Change::InRange2, false},
               {Change::InGap, true},     {Change::Appended, true}};
  // Each digest, with or without signed attributes, is checked against each change. Only edits
  // inside a signed range break verification; gap edits and appended bytes still verify.
  for (const auto& s : signings) {
    std::string contents = PaddedHex(CmsDetached(s.md, s.attributes, material().cert));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(s.md) + (s.attributes ? " with" : " without") +
                   " signed attributes, change " + std::to_string(static_cast<int>(c.change)));
      Outcome o = Parse(Document(c.change), Dictionary("adbe.pkcs7.detached", contents));
      EXPECT_EQ(o.verified, c.verified);
      EXPECT_EQ(o.result, c.verified ? kOk : kFail);
      EXPECT_EQ(o.record.DocumentHash, "");  // this path computes none
      EXPECT_TRUE(o.messages.empty());
    }
  }
}

TEST_F(IntegrityVerify, DetachedStatusAndTheRawDigestFallback) {
  SignatureFieldRecord record;
  record.ByteRange = kByteRange;
  // Starts at -1 so each check shows that the call set the status.
  VerificationStatus status = -1;

  // Appended bytes leave this path's status at intact.
  Bytes cms = CmsDetached("sha256", true, material().cert);
  EXPECT_EQ(VerifyPkcs7Detached(record, Document(Change::Appended), cms, status), kOk);
  EXPECT_EQ(status, kSignatureIntact);

  // A damaged signature value: the last bytes of the message.
  Bytes damaged = cms;
  damaged.back() ^= 0x01;
  // A damaged signature reports a mismatch, not a message that went unexamined.
  EXPECT_EQ(VerifyPkcs7Detached(record, Document(Change::None), damaged, status), kFail);
  EXPECT_EQ(status, kSignatureMismatch);

  // The message names a certificate it does not carry; its only certificate
  // holds the same key. The plain signature check over SHA-256 still holds.
  Bytes twin = Tool("openssl cms -sign -binary -outform DER -noattr -nocerts -md sha256 -in " +
                    Quote(dir_ / "signed.bin") + " -signer " + Quote(material().cert) +
                    " -inkey " + Quote(material().key) + " -certfile " +
                    Quote(material().twinCert));
  EXPECT_EQ(VerifyPkcs7Detached(record, Document(Change::None), twin, status), kOk);
  EXPECT_EQ(status, kSignatureIntact);
  // Succeeding on the intact document and failing on a changed one shows that the fallback really
  // reads the ranges.
  EXPECT_EQ(VerifyPkcs7Detached(record, Document(Change::InRange2), twin, status), kFail);
  EXPECT_EQ(status, kSignatureMismatch);

  // Not a message at all, or ranges missing: nothing examined.
  EXPECT_EQ(VerifyPkcs7Detached(record, Document(Change::None), ToBytes("junk"), status), kFail);
  EXPECT_EQ(status, kSignatureMismatch);
  // Three numbers instead of four: the ranges cannot be read, so the message is never examined.
  record.ByteRange = "0 1000 1200";
  EXPECT_EQ(VerifyPkcs7Detached(record, Document(Change::None), cms, status), kFail);
  EXPECT_EQ(status, kSignatureNotExamined);
}

TEST_F(IntegrityVerify, Sha1SubFilterComparesTheSignedDigest) {
  const std::string signedFile = dir_ / "signed.bin";
  struct Case {
    const char* md;  // the digest the signer put in the message
    const char* expectedMd;  // the digest the check computes
    bool verified;
  } cases[] = {{"sha1", "sha1", true},
               {"sha256", "sha256", true},
               {"sha512", "sha512", true},
               {"sha384", "sha256", false}};  // 48 bytes: SHA-256 is computed and never matches
  // Each case makes an attached CMS whose content is the raw digest of signed.bin.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.md);
    Bytes message = CmsWithContent(Digest(c.md, signedFile));
    SignatureFieldRecord record;
    record.ByteRange = kByteRange;
    VerificationStatus status = -1;
    // kOk even for the sha384 row: the return value concerns the message, while the comparison
    // result is in status.
    EXPECT_EQ(VerifyPkcs7Sha1(record, Document(Change::None), message, status), kOk);
    EXPECT_EQ(status, c.verified ? kSignatureIntact : kSignatureMismatch);
    // The check picks its digest from the content length: 20, 32 or 64 bytes, with 48 falling to
    // SHA-256. DocumentHash holds the hex of the digest it computed.
    EXPECT_EQ(record.DocumentHash, ToHex(Digest(c.expectedMd, signedFile), true));

    Outcome o = Parse(Document(Change::None), Dictionary("adbe.pkcs7.sha1", PaddedHex(message)));
    EXPECT_EQ(o.verified, c.verified);
  }

  Bytes message = CmsWithContent(Digest("sha256", signedFile));
  SignatureFieldRecord record;
  record.ByteRange = kByteRange;
  VerificationStatus status = -1;
  EXPECT_EQ(VerifyPkcs7Sha1(record, Document(Change::Appended), message, status), kOk);
  // On this path appended bytes get their own status, unlike the detached path.
  EXPECT_EQ(status, kSignatureIntactAppended);

  std::string changed = Document(Change::InRange1);
  Bytes changedContent = test::ReadFile(changed);
  // Removing the 200-byte gap leaves exactly the two ranges, so DocumentHash is shown to be the
  // digest of the bytes as they are now, not as they were signed.
  changedContent.erase(changedContent.begin() + 1000, changedContent.begin() + 1200);
  test::WriteFile(dir_ / "changed.bin", changedContent);
  EXPECT_EQ(VerifyPkcs7Sha1(record, changed, message, status), kOk);
  EXPECT_EQ(status, kSignatureMismatch);
  EXPECT_EQ(record.DocumentHash, ToHex(Digest("sha256", dir_ / "changed.bin"), true));

  // A message whose own signature fails is not examined further.
  Bytes damaged = message;
  damaged.back() ^= 0x01;
  // Cleared first so the empty check below proves the call wrote nothing.
  record.DocumentHash.clear();
  EXPECT_EQ(VerifyPkcs7Sha1(record, Document(Change::None), damaged, status), kFail);
  EXPECT_EQ(status, kSignatureNotExamined);
  EXPECT_EQ(record.DocumentHash, "");

  // A signed content shorter than any digest it could be compared with.
  EXPECT_EQ(VerifyPkcs7Sha1(record, Document(Change::None),
                            CmsWithContent(Digest("md5", signedFile)), status),
            kFail);
  // Unlike a bad message signature, a digest that is too short counts as examined and mismatched.
  EXPECT_EQ(status, kSignatureMismatch);
}

TEST_F(IntegrityVerify, CertificateFormTriesSha256ThenSha1ThenSha512) {
  const std::string certHex = ToHex(test::ReadFile(material().certDer), true);
  // The stated Certsize is the number of hex digits plus 2.
  const std::string certEntries =
      "/Certsize (" + std::to_string(certHex.size() + 2) + ")\n/Cert <" + certHex + ">\n";
  // Raw RSA signature from openssl dgst, optionally byte-reversed, then wrapped as an OCTET
  // STRING.
  auto signature = [&](const std::string& md, bool reverse) {
    Bytes raw = Tool("openssl dgst -" + md + " -sign " + Quote(material().key), dir_ / "signed.bin");
    if (reverse) std::reverse(raw.begin(), raw.end());
    return DerOctetString(raw);
  };

  struct Case {
    const char* md;
    bool reverse;
    Change change;
    VerificationStatus status;
  } cases[] = {
      {"sha256", false, Change::None, kSignatureIntact},
      {"sha1", false, Change::None, kSignatureIntact},
      {"sha512", false, Change::None, kSignatureIntact},
      {"sha512", false, Change::Appended, kSignatureIntactAppended},
      {"sha256", false, Change::InRange2, kSignatureMismatch},
      {"sha384", false, Change::None, kSignatureMismatch},
      {"sha256", true, Change::None, kSignatureMismatch},  // least significant byte first
  };
  // Parse checks the whole path through the dictionary, and the direct VerifyWithCertificate call
  // checks the exact status.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.md) + " change " + std::to_string(static_cast<int>(c.change)));
    std::string path = Document(c.change);
    Bytes sig = signature(c.md, c.reverse);
    Outcome o = Parse(path, Dictionary("valdrone.rsa.sha", ToHex(sig, true), kByteRange, certEntries));
    EXPECT_EQ(o.verified, IsVerified(c.status));
    EXPECT_TRUE(o.messages.empty());
    // DocumentHash is filled only on success, with the digest that matched, so it shows which of
    // the tried digests passed.
    if (IsVerified(c.status)) {
      EXPECT_EQ(o.record.DocumentHash, ToHex(Digest(c.md, dir_ / "signed.bin"), true));
    } else {
      EXPECT_EQ(o.record.DocumentHash, "");
    }

    SignatureFieldRecord record;
    record.ByteRange = kByteRange;
    VerificationStatus status = -1;
    // With a null callback nothing is reported; only the status is checked.
    VerifyWithCertificate(record, path, test::ReadFile(material().certDer), sig, status, nullptr);
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(IntegrityVerify, CertificateFormReportsUnreadablePiecesOncePerDigest) {
  const std::string certHex = ToHex(test::ReadFile(material().certDer), true);
  const std::string ecHex = ToHex(test::ReadFile(material().ecCertDer), true);
  Bytes raw = Tool("openssl dgst -sha256 -sign " + Quote(material().key), dir_ / "signed.bin");
  const std::string goodSignature = ToHex(DerOctetString(raw), true);
  auto entries = [](const std::string& hex) {
    return "/Certsize (" + std::to_string(hex.size() + 2) + ")\n/Cert <" + hex + ">\n";
  };
  struct Case {
    const char* name;
    std::string extra;
    std::string signature;
    std::string textStart;
  } cases[] = {
      // "/Certsize " without "/Cert ": a certificate of NUL bytes.
      {"no certificate", "/Certsize (600)\n", goodSignature,
       "CertCreateCertificateContext failed with error 0x"},
      {"not an RSA key", entries(ecHex), goodSignature,
       "CryptImportPublicKeyInfo failed with error 0x80004005"},
      // An ASN.1 NULL in front: the signature can never pass for an OCTET STRING.
      {"signature not an OCTET STRING", entries(certHex), "0500" + ToHex(raw, true),
       "CryptDecodeObjectEx failed with error 0x"},
  };
  // Each unreadable piece gives three messages, one per digest tried, each with the stop icon and
  // the id for messages outside the table.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Parse(Document(Change::None),
                      Dictionary("valdrone.rsa.sha", c.signature, kByteRange, c.extra));
    EXPECT_FALSE(o.verified);
    ASSERT_EQ(o.messages.size(), 3u);
    for (const auto& m : o.messages) {
      // rfind from position 0 works as a starts-with test.
      EXPECT_EQ(m.text.rfind(c.textStart, 0), 0u) << m.text;
      EXPECT_EQ(m.caption, "Valdrone Keldra Vista");
      EXPECT_EQ(m.icon, BoxIcon::Stop);
      EXPECT_EQ(m.id, MessageId::OutsideTable);
    }
  }
  // OpenSSL's reason text follows the code when it has one.
  Outcome o = Parse(Document(Change::None),
                    Dictionary("valdrone.rsa.sha", goodSignature, kByteRange, "/Certsize (600)\n"));
  ASSERT_FALSE(o.messages.empty());
  // The library's reason text follows the code after ": ".
  EXPECT_NE(o.messages[0].text.find(": "), std::string::npos) << o.messages[0].text;
}

TEST_F(IntegrityVerify, OwnFormatDecipheresTheSha1DigestWithTheFixedKey) {
  // The same OwnFormat key and counter values that the format key tests expect from the built-in
  // keys.
  const std::string key = "f99e62959d99d821857d32b03937a71a241de196ca71299ea070f96cbe0c8af5";
  const std::string counter = "ab6e6ed0ff05a4071c2e988ea6484f59";
  Bytes digest = Digest("sha1", dir_ / "signed.bin");
  test::WriteFile(dir_ / "digest.bin", digest);
  // AES-256 in counter mode is a stream mode, so the 20 digest bytes give 20 enciphered bytes.
  Bytes enciphered = Tool("openssl enc -aes-256-ctr -K " + key + " -iv " + counter + " -in " +
                          Quote(dir_ / "digest.bin"));
  ASSERT_EQ(enciphered.size(), 20u);
  // Writes outer tag, inner length + 2, inner tag, inner length, then the data; 20 bytes under tag
  // 0x1B start 1B 16 1B 14.
  auto ber = [&](std::uint8_t outerTag, std::uint8_t innerTag, ByteSpan inner) {
    Bytes b = {outerTag, static_cast<std::uint8_t>(inner.size() + 2), innerTag,
               static_cast<std::uint8_t>(inner.size())};
    b.insert(b.end(), inner.begin(), inner.end());
    return ToHex(b, true);
  };
  const std::string good = ber(0x1B, 0x1B, enciphered);
  Bytes shorter(enciphered.begin(), enciphered.end() - 1);

  struct Case {
    const char* name;
    std::string contents;
    Change change;
    bool verified;
  } cases[] = {
      {"as signed", good, Change::None, true},
      {"zero padding behind", good + "000000", Change::None, true},
      {"lower-case hex", [&] { std::string s = good; std::transform(s.begin(), s.end(), s.begin(), ::tolower); return s; }(), Change::None, true},
      {"appended", good, Change::Appended, true},
      {"changed document", good, Change::InRange1, false},
      {"19-byte digest", ber(0x1B, 0x1B, shorter), Change::None, false},
      {"outer tag", ber(0x04, 0x1B, enciphered), Change::None, false},
      {"inner tag", ber(0x1B, 0x04, enciphered), Change::None, false},
      {"digest in plain", ber(0x1B, 0x1B, digest), Change::None, false},
      {"empty", "", Change::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Document(c.change);
    Outcome o = Parse(path, Dictionary("adbe.x509.rsa_sha1", c.contents));
    EXPECT_EQ(o.verified, c.verified);
    EXPECT_EQ(o.result, c.verified ? kOk : kFail);
    // The digest of what the file holds now, whatever Contents says.
    Bytes content = test::ReadFile(path);
    // Cutting the gap and keeping 1300 bytes drops any appended trailer, matching what the
    // verifier hashes over the two ranges.
    content.erase(content.begin() + 1000, content.begin() + 1200);
    content.resize(1300);
    test::WriteFile(dir_ / "now.bin", content);
    // Filled in every case, whether the document verified or not.
    EXPECT_EQ(o.record.DocumentHash, ToHex(Digest("sha1", dir_ / "now.bin"), true));
  }
}

TEST_F(IntegrityVerify, HostileRangesAndFilesFailEveryVerifier) {
  const std::string sha256 = ToHex(Digest("sha256", dir_ / "signed.bin"), false);
  const std::string detached = PaddedHex(CmsDetached("sha256", true, material().cert));
  const std::string sha1 = PaddedHex(CmsWithContent(Digest("sha256", dir_ / "signed.bin")));
  const std::string certHex = ToHex(test::ReadFile(material().certDer), true);
  Bytes raw = Tool("openssl dgst -sha256 -sign " + Quote(material().key), dir_ / "signed.bin");
  const std::string certEntries =
      "/Certsize (" + std::to_string(certHex.size() + 2) + ")\n/Cert <" + certHex + ">\n";

  struct Kind {
    const char* subFilter;
    std::string contents;
    std::string extra;
  } kinds[] = {{"adbe.pkcs7.detached", detached, ""},
               {"adbe.pkcs7.sha1", sha1, ""},
               {"valdrone.rsa.sha", ToHex(DerOctetString(raw), true), certEntries}};
  const char* ranges[] = {
      "0 1000 1200",                    // three numbers
      "",                               // none
      "-1 1001 1200 300",               // negative offset
      "0 1000 1200 -300",               // negative length
      "0 1300 1200 300",                // overlapping
      "0 1000 1200 301",                // one byte past the end
      "0 1000 1200 9223372036854775807",
      "9223372036854775807 1 0 1",
  };
  const std::string document = Document(Change::None);
  for (const auto& kind : kinds) {
    // The well-formed dictionary verifies, so each failure below is the range's.
    ASSERT_TRUE(Parse(document, Dictionary(kind.subFilter, kind.contents, kByteRange, kind.extra))
                    .verified)
        << kind.subFilter;
    // The last two ranges make offset plus length exceed the largest signed 64-bit value, and each
    // must be rejected rather than wrap around.
    for (const char* range : ranges) {
      SCOPED_TRACE(std::string(kind.subFilter) + " [" + range + "]");
      Outcome o = Parse(document, Dictionary(kind.subFilter, kind.contents, range, kind.extra));
      EXPECT_FALSE(o.verified);
      // Any negative status counts as the expected failure.
      EXPECT_LT(o.result, 0);
    }
    // A document path that does not exist fails every verifier.
    Outcome missing =
        Parse(dir_ / "missing.pdf", Dictionary(kind.subFilter, kind.contents, kByteRange, kind.extra));
    EXPECT_FALSE(missing.verified) << kind.subFilter;
  }
}

TEST_F(IntegrityVerify, SubFilterChoosesTheVerifier) {
  const std::string detached = PaddedHex(CmsDetached("sha256", true, material().cert));
  const std::string document = Document(Change::None);
  const std::string certHex = ToHex(test::ReadFile(material().certDer), true);
  struct Case {
    const char* name;
    std::string dictionary;
    bool verified;
  } cases[] = {
      {"case is ignored", Dictionary("ADBE.PKCS7.Detached", detached), true},
      // A CR before the line feed stays in the name: no PKCS #7 sub-filter, so
      // the own format is tried on a PKCS #7 message.
      {"CR LF line end", Dictionary("adbe.pkcs7.detached\r", detached), false},
      // A stated certificate is the data even for a PKCS #7 sub-filter.
      {"certificate beside PKCS #7", Dictionary("adbe.pkcs7.detached", detached, kByteRange,
                                                "/Certsize (" + std::to_string(certHex.size() + 2) +
                                                    ")\n/Cert <" + certHex + ">\n"),
       false},
      // Contents missing for the certificate form: no verifier runs.
      {"certificate without signature", Dictionary("valdrone.rsa.sha", "", kByteRange,
                                                   "/Certsize (" + std::to_string(certHex.size() + 2) +
                                                       ")\n/Cert <" + certHex + ">\n"),
       false},
  };
  // Only the verified flag is compared, so each row shows which verifier the dictionary selected
  // or that none ran.
  for (const auto& c : cases) {
    Outcome o = Parse(document, c.dictionary);
    EXPECT_EQ(o.verified, c.verified) << c.name;
  }

  // verified starts true, so the check below proves the call clears it for an empty dictionary.
  bool verified = true;
  SignatureFieldRecord record;
  // An empty dictionary with a null callback fails without reporting anything.
  EXPECT_EQ(ParseIntegrityFields(record, document, {}, verified, FormatKeySettings{}, nullptr), kFail);
  EXPECT_FALSE(verified);
}

}  // namespace
}  // namespace kv

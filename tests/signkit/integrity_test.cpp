// Integrity values over byte ranges and the whole-document hash, verified
// with pdfsig and the openssl tool.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/hex.h"
#include "kit_harness.h"

namespace kv::kittest {
namespace {

// The own-format key and counter block as published with the format.
constexpr char kOwnKey[] = "f99e62959d99d821857d32b03937a71a241de196ca71299ea070f96cbe0c8af5";
constexpr char kOwnCounter[] = "ab6e6ed0ff05a4071c2e988ea6484f59";

// One signature as SignedParts reads it: `ranges` holds both /ByteRange spans back to back, which
// is the digest input. `contents` holds the binary /Contents value. `end` is the offset where the
// second span stops.
struct Signed {
  Bytes ranges;    // the two signed ranges joined
  Bytes contents;  // /Contents decoded
  std::size_t end = 0;  // c + d
};

// Every byte-range signature of the file, in file order.
std::vector<Signed> SignedParts(ByteSpan pdf) {
  std::vector<Signed> out;
  // Ranges and contents are paired by position, so the i-th /ByteRange text goes with the i-th
  // /Contents hex text. The loop stops at the shorter of the two lists.
  auto ranges = ValuesAfter(AsText(pdf), "/ByteRange [", ']');
  auto contents = ValuesAfter(AsText(pdf), "/Contents <", '>');
  for (std::size_t i = 0; i < ranges.size() && i < contents.size(); ++i) {
    unsigned long a, b, c, d;
    // A range that does not parse as four numbers, or whose second span runs past the file, ends
    // the scan. That signature and every later one are then left out. Example: "0 840 9032 968" in
    // a 10000-byte file passes, because 9032 + 968 = 10000.
    if (std::sscanf(ranges[i].c_str(), "%lu %lu %lu %lu", &a, &b, &c, &d) != 4 || c + d > pdf.size()) break;
    Signed s;
    // The first span is bytes a to a+b and the second is c to c+d, which skips the hole where the
    // /Contents value sits.
    s.ranges.assign(pdf.begin() + static_cast<std::ptrdiff_t>(a), pdf.begin() + static_cast<std::ptrdiff_t>(a + b));
    s.ranges.insert(s.ranges.end(), pdf.begin() + static_cast<std::ptrdiff_t>(c),
                    pdf.begin() + static_cast<std::ptrdiff_t>(c + d));
    s.contents = FromHex(contents[i]);
    s.end = c + d;
    out.push_back(std::move(s));
  }
  return out;
}

// Digests `data` with the openssl tool. With -r it prints the hex digest, a space and the file
// name, so the text before the first space is the digest. The file digest.bin in `dir` is
// overwritten on each call.
std::string OpensslDigestHex(const TempDir& dir, const char* alg, ByteSpan data) {
  WriteFile(dir / "digest.bin", data);
  RunResult r = Shell(std::string("openssl dgst -") + alg + " -r " + Quote(dir / "digest.bin"));
  return r.output.substr(0, r.output.find(' '));
}

// Writes the description, runs "signkit pdf" with the shared keys and returns out.pdf. A nonzero
// exit marks the test failed, but the bytes are still read and returned.
Bytes MakePdf(const TempDir& dir, const std::string& json) {
  WriteFile(dir / "spec.json", json);
  RunResult r = Kit("pdf --spec " + Quote(dir / "spec.json") + " --out " + Quote(dir / "out.pdf") + " " +
                    SharedKeys::Get().KeyArgs());
  EXPECT_EQ(r.status, 0) << r.output;
  return ReadFile(dir / "out.pdf");
}

// Moves on one character after each hit, so overlapping matches count: "aa" occurs twice in "aaa".
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(Pkcs7, DetachedAndDigestContentFormsAreValidInPdfsig) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir dir;
  Bytes pdf = MakePdf(dir, R"({"fields": [{"name": "D", "integrity": "detached"},
      {"name": "S20", "integrity": "sha1"}, {"name": "S32", "integrity": "sha1-32"},
      {"name": "S64", "integrity": "sha1-64", "value": "paren-base64"}]})");
  RunResult sig = Shell("pdfsig -nocert " + Quote(dir / "out.pdf"));
  // All four fields must verify: the detached one and the three digest-content forms.
  EXPECT_EQ(CountOf(sig.output, "Signature is Valid."), 4) << sig.output;
  // Only the three sha1-style fields carry this sub-filter; the detached field does not.
  EXPECT_EQ(CountOf(sig.output, "adbe.pkcs7.sha1"), 3);
  // qpdf exits with 0 only when it finds neither errors nor warnings.
  EXPECT_EQ(Shell("qpdf --check " + Quote(dir / "out.pdf")).status, 0);

  // The signed content of the sha1 forms is the digest of the ranges, its
  // length naming the algorithm; each signature covers the file up to its revision.
  auto parts = SignedParts(pdf);
  ASSERT_EQ(parts.size(), 4u);
  const char* algs[] = {"sha1", "sha256", "sha512"};
  for (int i = 1; i < 4; ++i) {
    // Parts 1 to 3 are S20, S32 and S64 in file order, checked against sha1, sha256 and sha512 of
    // their ranges respectively.
    WriteFile(dir / "cms.der", parts[static_cast<std::size_t>(i)].contents);
    // -noverify skips the certificate chain check. The signature itself is still checked, and the
    // signed content is written to content.bin.
    RunResult v = Shell("openssl cms -verify -noverify -binary -inform DER -in " + Quote(dir / "cms.der") +
                        " -out " + Quote(dir / "content.bin"));
    ASSERT_EQ(v.status, 0) << v.output;
    EXPECT_EQ(ToHex(ReadFile(dir / "content.bin"), false), OpensslDigestHex(dir, algs[i - 1], parts[static_cast<std::size_t>(i)].ranges));
  }
  // Each later signature ends strictly after the one before, so each field signs a longer prefix
  // of the file.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) EXPECT_LT(parts[i].end, parts[i + 1].end);
  // The last signature reaches the end of the file, so nothing follows its revision.
  EXPECT_EQ(parts.back().end, pdf.size());
  // No trailing zeros: the DER value fills /Contents exactly.
  const Bytes& der = parts[0].contents;
  ASSERT_GT(der.size(), 4u);
  EXPECT_EQ(der[0], 0x30);
  // 0x30 is a DER SEQUENCE tag, and 0x82 says the length sits in the next two bytes.
  EXPECT_EQ(der[1], 0x82);
  // The four header bytes plus the declared length must equal the decoded size. A length of 0x05A0
  // = 1440 gives 1444 bytes; anything after the value would make the size larger.
  EXPECT_EQ(static_cast<std::size_t>(der[2] << 8 | der[3]) + 4, der.size());
}

TEST(CertRaw, RawSignatureVerifiesWithTheEmbeddedCertificate) {
  TempDir dir;
  Bytes pdf = MakePdf(dir, R"({"fields": [{"name": "A", "integrity": "certraw"},
      {"name": "B", "integrity": "certraw-sha1"}, {"name": "C", "integrity": "certraw-sha512"}]})");
  std::string_view text = AsText(pdf);
  auto sizes = ValuesAfter(text, "/Certsize (", ')');
  auto certs = ValuesAfter(text, "/Cert <", '>');
  auto parts = SignedParts(pdf);
  ASSERT_EQ(parts.size(), 3u);
  ASSERT_EQ(certs.size(), 3u);
  // Fields A, B and C map to sha256, sha1 and sha512, so the plain "certraw" form is checked with
  // sha256.
  const char* algs[] = {"sha256", "sha1", "sha512"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(algs[i]);
    // The /Certsize text must be the hex length of /Cert plus two; a 1800-character hex
    // certificate needs "1802".
    EXPECT_EQ(sizes[i], std::to_string(certs[i].size() + 2));
    WriteFile(dir / "cert.der", FromHex(certs[i]));
    // The public key comes from the embedded certificate, so the verification below ties that
    // certificate to the signing key.
    ASSERT_EQ(Shell("openssl x509 -inform DER -in " + Quote(dir / "cert.der") + " -pubkey -noout > " +
                    Quote(dir / "pub.pem"))
                  .status,
              0);
    // /Contents: DER OCTET STRING 04 82 01 00 + the 256-byte signature, big-endian.
    const Bytes& c = parts[i].contents;
    // 260 = 4 header bytes + a 256-byte signature.
    ASSERT_EQ(c.size(), 260u);
    EXPECT_EQ(ToHex(ByteSpan(c).first(4), false), "04820100");
    WriteFile(dir / "sig.bin", ByteSpan(c).subspan(4));
    WriteFile(dir / "data.bin", parts[i].ranges);
    // openssl dgst -verify hashes data.bin with the named algorithm and checks sig.bin against
    // that hash with the public key. Exit status 0 means the signature verified.
    RunResult v = Shell(std::string("openssl dgst -") + algs[i] + " -verify " + Quote(dir / "pub.pem") +
                        " -signature " + Quote(dir / "sig.bin") + " " + Quote(dir / "data.bin"));
    EXPECT_EQ(v.status, 0) << v.output;
  }
  EXPECT_EQ(Shell("qpdf --check " + Quote(dir / "out.pdf")).status, 0);
}

TEST(OwnFormat, ContentsIsTheEncipheredSha1InBer) {
  TempDir dir;
  Bytes pdf = MakePdf(dir, R"({"fields": [{"name": "O", "integrity": "own"}]})");
  auto parts = SignedParts(pdf);
  ASSERT_EQ(parts.size(), 1u);
  const Bytes& c = parts[0].contents;
  // 24 bytes: a 4-byte header followed by 20 enciphered bytes, the size of a SHA-1 digest.
  ASSERT_EQ(c.size(), 24u);
  EXPECT_EQ(ToHex(ByteSpan(c).first(4), false), "1b161b14");
  WriteFile(dir / "enc.bin", ByteSpan(c).subspan(4));
  // AES-256-CTR with the key and counter above; the 20 deciphered bytes must equal SHA-1 of the
  // signed ranges.
  RunResult dec = Shell(std::string("openssl enc -d -aes-256-ctr -K ") + kOwnKey + " -iv " + kOwnCounter + " -in " +
                        Quote(dir / "enc.bin") + " -out " + Quote(dir / "dec.bin"));
  ASSERT_EQ(dec.status, 0) << dec.output;
  EXPECT_EQ(ToHex(ReadFile(dir / "dec.bin"), false), OpensslDigestHex(dir, "sha1", parts[0].ranges));
}

TEST(OwnHash, Sha512OfTheFileWithTheFillerAndItBreaksOnChange) {
  TempDir dir;
  // Finds the first "/valdroneCrypt (", which is 16 characters, and takes the 128 characters after
  // it as the stored hash. It also fills `zeroed` with a copy of the file in which those
  // characters are all '0'. It returns an empty string when the key is missing or ')' is not
  // exactly 128 characters later. Example: at = 1000 puts the hash at 1016–1143 and ')' at 1144.
  auto stored = [&](const Bytes& pdf, Bytes* zeroed) {
    std::string_view text = AsText(pdf);
    std::size_t at = text.find("/valdroneCrypt (");
    // at + 145 bytes must exist so that index at + 144 can be read.
    if (at == std::string_view::npos || at + 16 + 129 > pdf.size() || pdf[at + 144] != ')') return std::string();
    *zeroed = pdf;
    std::fill(zeroed->begin() + static_cast<std::ptrdiff_t>(at + 16),
              zeroed->begin() + static_cast<std::ptrdiff_t>(at + 144), '0');
    return std::string(text.substr(at + 16, 128));
  };
  Bytes zeroed;
  // Alone (no signed fields), and as the last update after signed fields.
  for (const char* json : {R"({"valdroneCrypt": true, "fields": [{"method": "none"}]})",
                           R"({"valdroneCrypt": true, "fields": [{"integrity": "detached"}, {"integrity": "sha1"}]})"}) {
    SCOPED_TRACE(json);
    Bytes pdf = MakePdf(dir, json);
    std::string hash = stored(pdf, &zeroed);
    ASSERT_EQ(hash.size(), 128u);
    // The stored hash must be SHA-512 of the whole file with its own hash text replaced by '0'
    // characters.
    EXPECT_EQ(hash, OpensslDigestHex(dir, "sha512", zeroed));
    EXPECT_EQ(Shell("qpdf --check " + Quote(dir / "out.pdf")).status, 0);
  }
  // out.pdf is now the file from the second description, whose two signed fields must both verify.
  EXPECT_EQ(CountOf(Shell("pdfsig -nocert " + Quote(dir / "out.pdf")).output, "Signature is Valid."), 2);

  // With tampering, the stored hash no longer matches the zero-filled file and pdfsig finds no
  // valid signature. qpdf still reads the file without errors.
  Bytes tampered = MakePdf(dir, R"({"valdroneCrypt": true, "tamper": true, "fields": [{"integrity": "detached"}]})");
  std::string hash = stored(tampered, &zeroed);
  ASSERT_EQ(hash.size(), 128u);
  EXPECT_NE(hash, OpensslDigestHex(dir, "sha512", zeroed));
  RunResult sig = Shell("pdfsig -nocert " + Quote(dir / "out.pdf"));
  EXPECT_EQ(CountOf(sig.output, "Signature is Valid."), 0) << sig.output;
  EXPECT_EQ(Shell("qpdf --check " + Quote(dir / "out.pdf")).status, 0);
}

TEST(AppendAfterSigning, SignatureStaysValidButNoLongerCoversTheFile) {
  TempDir dir;
  Bytes pdf = MakePdf(dir, R"({"appendAfterSigning": "%appended\n", "fields": [{"integrity": "sha1"}]})");
  auto parts = SignedParts(pdf);
  ASSERT_EQ(parts.size(), 1u);
  // "%appended\n" is 10 bytes, so the signed ranges end exactly 10 bytes before the end of the
  // file.
  EXPECT_EQ(parts[0].end + 10, pdf.size());
  RunResult sig = Shell("pdfsig -nocert " + Quote(dir / "out.pdf"));
  EXPECT_EQ(CountOf(sig.output, "Signature is Valid."), 1) << sig.output;
  // pdfsig still accepts the signature but reports that it does not cover the whole document.
  EXPECT_NE(sig.output.find("Not total document signed"), std::string::npos);
}

}  // namespace
}  // namespace kv::kittest

// The demo set as ./run uses it, checked with qpdf, pdfsig and openssl.
#include <gtest/gtest.h>
#include <zlib.h>

#include "base/base64.h"
#include "crypto/blowfish.h"
#include "crypto/format_keys.h"
#include "kit_harness.h"
#include "support/demo_documents.h"

namespace kv::kittest {
namespace {

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The record between the container's record tags.
Bytes RecordOf(ByteSpan container) {
  std::string_view text = AsText(container);
  std::size_t raw = text.find("<SIGN_DATA>");
  if (raw != std::string_view::npos) {
    ByteSpan rest = container.subspan(raw + 11);
    return Bytes(rest.begin(), rest.end() - 12);
  }
  std::size_t b64 = text.find("<biometric>");
  if (b64 == std::string_view::npos) return {};
  std::string body(text.substr(b64 + 11, text.size() - b64 - 11 - 12));
  auto decoded = DecodeBase64(RemoveAll(body, "&#xD;\n"));
  return decoded ? *decoded : Bytes{};
}

class DemoTest : public ::testing::Test {
 protected:
  // The run's demo set: what `signkit demo --out` wrote.
  static void SetUpTestSuite() {
    dir_ = &test::Demo::Get();
    status_ = test::FixtureFolder(test::Fixture::DemoSet).empty() ? -1 : 0;
  }
  static const test::Demo* dir_;
  static int status_;
};
const test::Demo* DemoTest::dir_ = nullptr;
int DemoTest::status_ = -1;

TEST_F(DemoTest, WritesTheFilesThatRunExpects) {
  ASSERT_EQ(status_, 0);
  for (const char* name :
       {"contract.pdf", "scan.tif", "operator.p12", "operator.password", "operator.key", "operator.crt"})
    EXPECT_TRUE(std::filesystem::is_regular_file(*dir_ / name)) << name;
  RunResult info = Shell("tiffinfo " + Quote(*dir_ / "scan.tif"));
  EXPECT_EQ(info.status, 0) << info.output;
  EXPECT_NE(info.output.find("Tag 65100"), std::string::npos);
  std::string pem(AsText(ReadFile(*dir_ / "operator.key")));
  EXPECT_EQ(pem.rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
}

TEST_F(DemoTest, ContractPassesQpdfAndEverySignatureIsValid) {
  ASSERT_EQ(status_, 0);
  RunResult check = Shell("qpdf --check " + Quote(*dir_ / "contract.pdf"));
  EXPECT_EQ(check.status, 0) << check.output;
  RunResult sig = Shell("pdfsig -nocert " + Quote(*dir_ / "contract.pdf"));
  EXPECT_EQ(CountOf(sig.output, "Signature is Valid."), 4) << sig.output;
  EXPECT_EQ(CountOf(sig.output, "Signature Validation:"), 4) << sig.output;
}

TEST_F(DemoTest, PfxOpensWithItsPasswordAndHoldsTheSameKey) {
  ASSERT_EQ(status_, 0);
  std::string p12 = Quote(*dir_ / "operator.p12"), pass = Quote(*dir_ / "operator.password");
  RunResult fromP12 = Shell("openssl pkcs12 -in " + p12 + " -passin file:" + pass + " -nocerts -nodes | openssl pkey -pubout");
  RunResult fromPem = Shell("openssl pkey -in " + Quote(*dir_ / "operator.key") + " -pubout");
  ASSERT_EQ(fromP12.status, 0) << fromP12.output;
  ASSERT_EQ(fromPem.status, 0);
  EXPECT_EQ(fromP12.output, fromPem.output);
  RunResult wrong = Shell("openssl pkcs12 -in " + p12 + " -passin pass:wrong -nokeys");
  EXPECT_NE(wrong.status, 0);
}

TEST_F(DemoTest, RsaFieldsDecryptWithOpensslToContainers) {
  ASSERT_EQ(status_, 0);
  Bytes pdf = ReadFile(*dir_ / "contract.pdf");
  std::string_view text = AsText(pdf);
  auto hex = ValuesAfter(text, "/ValdroneCipheredData (", ')');
  auto bio = ValuesAfter(text, "/zEVE_sigBioData (", ')');
  ASSERT_EQ(hex.size(), 2u);  // Customer (hex) and Agent (Base64 with escaped breaks)
  ASSERT_EQ(bio.size(), 1u);  // Approval
  auto b64 = DecodeBase64(RemoveAll(hex[1], "\\r\\n"));
  ASSERT_TRUE(b64);
  TempDir scratch;
  for (const Bytes& data : {FromHex(hex[0]), *b64, FromHex(bio[0])}) {
    ASSERT_EQ(data.size() % 256, 0u);
    Bytes plain = OpensslDecryptBlocks(scratch, *dir_ / "operator.key", data, 256);
    ASSERT_FALSE(plain.empty());
    std::string_view p = AsText(plain);
    EXPECT_EQ(p.rfind("<SIGNATURE_DATA><PADSERIALNUMBER>", 0), 0u);
    EXPECT_TRUE(p.ends_with("</SIGN_DATA>") || p.ends_with("</biometric>"));
    Bytes record = RecordOf(plain);
    ASSERT_GT(record.size(), 28u);
    // The payload is one zlib stream (optionally Blowfish-enciphered first).
    std::uint16_t flags = ReadU16(&record[10]);
    Bytes payload(record.begin() + 28, record.end());
    if (flags & 0x0008) {
      SecretBytes key = BuiltInFormatKey(FormatKey::Point);
      BlowfishDecryptEcb(key.data(), key.size(), payload.data(), payload.size(), payload.data());
    }
    ASSERT_TRUE(flags & 0x0200);
    Bytes stream(1 << 20);
    uLongf size = stream.size();
    ASSERT_EQ(uncompress(stream.data(), &size, payload.data(), payload.size()), Z_OK);
    std::uint32_t format = ReadU32(&record[0]);
    std::size_t recSize = format == 8 ? 8 : format == 10 ? 16 : 12;
    std::size_t b = static_cast<std::size_t>(ReadI16(&record[22])), pts = static_cast<std::size_t>(ReadI16(&record[24]));
    EXPECT_EQ(size, (pts + b) * recSize + 8 * b);
  }
}

TEST_F(DemoTest, StandardFieldIsBlowfishUnderTheStandardKey) {
  ASSERT_EQ(status_, 0);
  Bytes pdf = ReadFile(*dir_ / "contract.pdf");
  auto angle = ValuesAfter(AsText(pdf), "/ValdroneCipheredData <", '>');
  ASSERT_EQ(angle.size(), 1u);
  Bytes data = FromHex(angle[0]);
  ASSERT_EQ(data.size() % 8, 0u);
  SecretBytes key = BuiltInFormatKey(FormatKey::Standard);
  ASSERT_TRUE(BlowfishDecryptEcb(key.data(), key.size(), data.data(), data.size(), data.data()));
  std::string_view p = AsText(data);
  EXPECT_EQ(p.rfind("<SIGNATURE_DATA><PADSERIALNUMBER>", 0), 0u);
  EXPECT_TRUE(p.ends_with("</SIGN_DATA>"));  // blanks pad before the record, nothing after it
  EXPECT_TRUE(Contains(pdf, "<METHOD_INFO>Standard</METHOD_INFO>"));
}

TEST(DemoSeed, SameSeedSameBytesOtherSeedOtherKey) {
  TempDir a, b, c;
  ASSERT_EQ(Kit("demo --out " + Quote(a.path()) + " --seed 5").status, 0);
  ASSERT_EQ(Kit("demo --out " + Quote(b.path()) + " --seed 5").status, 0);
  ASSERT_EQ(Kit("demo --out " + Quote(c.path()) + " --seed 6").status, 0);
  for (const char* name : {"contract.pdf", "operator.p12", "operator.key"}) {
    EXPECT_EQ(ReadFile(a / name), ReadFile(b / name)) << name;
    EXPECT_NE(ReadFile(a / name), ReadFile(c / name)) << name;
  }
}

}  // namespace
}  // namespace kv::kittest

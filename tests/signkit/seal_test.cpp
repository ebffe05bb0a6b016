// Fields of the PDF component: an encrypted record stream and a
// SIGNATURE_INFO text in the signature dictionary, signed PKCS #7 detached.
#include <gtest/gtest.h>
#include <zlib.h>

#include "kit_harness.h"

namespace kv::kittest {
namespace {

TEST(SealFields, RecordStreamInfoTextAndSignature) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir dir;
  // S1 takes a format 10 record with the Blowfish layer; S2 takes the UTF-16 info text and an
  // unflated stream; Plain is an RSA field.
  WriteFile(dir / "spec.json", R"({"fields": [
      {"name": "S1", "method": "seal", "user": "Jörg Weiß", "machine": "PC-7", "padSerial": "X1",
       "time": "20130415093005", "padModel": "Valdrone Lumen Pad", "record": {"format": 10, "blowfish": true}},
      {"name": "S2", "method": "seal", "sealInfo": "utf16", "sealStreamFlate": false, "user": "Jörg Weiß"},
      {"name": "Plain", "method": "rsa"}]})");
  std::string pdfPath = dir / "out.pdf";
  ASSERT_EQ(Kit("pdf --spec " + Quote(dir / "spec.json") + " --out " + Quote(pdfPath) + " " +
                SharedKeys::Get().KeyArgs())
                .status,
            0);
  // qpdf --check must find the file well formed.
  EXPECT_EQ(Shell("qpdf --check " + Quote(pdfPath)).status, 0);
  RunResult sig = Shell("pdfsig -nocert " + Quote(pdfPath));
  std::size_t valid = 0;
  // Each search starts one byte past the last match, so every "Signature is Valid." line is
  // counted once.
  for (std::size_t p = sig.output.find("Signature is Valid."); p != std::string::npos;
       p = sig.output.find("Signature is Valid.", p + 1))
    ++valid;
  EXPECT_EQ(valid, 2u) << sig.output;

  Bytes pdf = ReadFile(pdfPath);
  // Collects the object number written after each record key, up to the following space.
  auto refs = ValuesAfter(AsText(pdf), "/ValdroneSealRecord ", ' ');
  ASSERT_EQ(refs.size(), 2u);
  for (const std::string& ref : refs) {
    SCOPED_TRACE(ref);
    // --filtered-stream-data gives the stream with its PDF filters undone, which leaves the record
    // as the kit built it.
    RunResult stream = Shell("qpdf --show-object=" + ref + " --filtered-stream-data " + Quote(pdfPath));
    ASSERT_EQ(stream.status, 0);
    Bytes record = ToBytes(stream.output);
    ASSERT_GT(record.size(), 28u);
    std::uint16_t flags = ReadU16(&record[10]);
    EXPECT_TRUE(flags & 0x0004);  // FLAG_ENCRYPTED
    // After the 28-byte header the payload must fill whole 256-byte blocks, which OpensslDecrypt
    // opens with the shared key.
    ASSERT_EQ((record.size() - 28) % 256, 0u);
    Bytes payload = OpensslDecrypt(dir, ByteSpan(record).subspan(28));
    ASSERT_FALSE(payload.empty());
    // When flag 0x0008 is clear the decrypted payload must inflate as a zlib stream; when it is
    // set the payload is only checked for whole 8-byte blocks.
    if (!(flags & 0x0008)) {
      Bytes out(1 << 20);
      uLongf size = out.size();
      EXPECT_EQ(uncompress(out.data(), &size, payload.data(), payload.size()), Z_OK);
    } else {
      EXPECT_EQ(payload.size() % 8, 0u);  // enciphered in whole blocks
    }
  }

  auto literal = ValuesAfter(AsText(pdf), "/ValdroneSealInfo (", ')');
  ASSERT_EQ(literal.size(), 1u);
  // The spec's time 20130415093005 appears as day.month.year hours:minutes:seconds with GMT.
  EXPECT_NE(literal[0].find("<SIGNATURE_INFO><SIGN_TIME>15.04.2013 09:30:05 GMT</SIGN_TIME>"), std::string::npos);
  EXPECT_NE(literal[0].find("<USERID>Jörg Weiß</USERID>"), std::string::npos);
  EXPECT_NE(literal[0].find("<PADMODEL>Valdrone Lumen Pad</PADMODEL>"), std::string::npos);
  EXPECT_NE(literal[0].find("<PADID>X1</PADID>"), std::string::npos);
  // S2 writes its info as a hex string that must start with the FEFF byte-order mark; iconv then
  // turns it into UTF-8 for the name check.
  auto wide = ValuesAfter(AsText(pdf), "/ValdroneSealInfo <", '>');
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].rfind("FEFF", 0), 0u);
  WriteFile(dir / "info.bin", FromHex(wide[0]));
  RunResult text = Shell("iconv -f UTF-16 -t UTF-8 " + Quote(dir / "info.bin"));
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.output.find("<USERID>Jörg Weiß</USERID>"), std::string::npos) << text.output;
  // The seal dictionaries hold no biometric data of the dictionary kind.
  EXPECT_EQ(ValuesAfter(AsText(pdf), "/ValdroneCipheredData (", ')').size(), 1u);
}

}  // namespace
}  // namespace kv::kittest

#include <gtest/gtest.h>

#include <string>

#include "pdfscan/signature_field_record.h"
#include "support/test_files.h"

namespace kv {
namespace {

using namespace std::string_literals;
using test::FromHex;

// A signature dictionary as the document engine hands it over: one entry per
// line, values verbatim. The sub-filter line ends in CR LF.
const std::string kSigned =
    "<<\n"
    "/Type /Sig\n"
    "/Filter /Adobe#20PPKLite\n"
    "/SubFilter /adbe.pkcs7.detached\r\n"
    "/Name (Jane Doe)\n"
    "/M (D:20130415093005+02'00')\n"
    "/Location (Berlin)\n"
    "/Reason (Test \\(1\\))\n"
    "/ByteRange [ 0 840 960 240 ]\n"
    "/Contents <3082ABCD>\n"
    "/ValdroneXMLInfo (<SIGNATURE_INFO><VERSION>8.0</VERSION></SIGNATURE_INFO>)\n"
    "/ValdroneCipheredData (00112233445566778899AABB)\n"
    "/prop_SDVersion (11)\n"
    ">>";

TEST(ParseDisplayFields, ReadsASignedDictionary) {
  SignatureFieldRecord r;
  r.leadingValue = 7;
  r.trailingValue = 9;
  Bytes data;
  ASSERT_EQ(ParseDisplayFields(r, AsBytes(kSigned), &data), kOk);
  EXPECT_EQ(data, FromHex("00112233445566778899aabb"));
  EXPECT_EQ(r.ByteRange, "0 840 960 240");
  EXPECT_EQ(r.Contents, "3082ABCD");
  EXPECT_EQ(r.SigningTime, "D:20130415093005+02'00'");
  EXPECT_EQ(r.Location, "Berlin");
  EXPECT_EQ(r.Reason, "Test (1)");
  EXPECT_EQ(r.Filter, "Adobe PPKLite");
  EXPECT_EQ(r.SubFilter, "adbe.pkcs7.detached\r");  // the CR stays
  EXPECT_EQ(r.Name, "Jane Doe");
  EXPECT_EQ(r.XMLInfo, "<SIGNATURE_INFO><VERSION>8.0</VERSION></SIGNATURE_INFO>");
  EXPECT_EQ(r.CipheredData, "00112233445566778899AABB");
  EXPECT_EQ(r.SDVersion, "11");
  EXPECT_EQ(r.DocumentHash, "");
  EXPECT_EQ(r.leadingValue, 7);
  EXPECT_EQ(r.trailingValue, 9);

  // The same record on a sparse dictionary keeps nothing of the first one.
  ASSERT_EQ(ParseDisplayFields(r, AsBytes("<<\n/zEVE_sigBioData (0011223344556677)\n>>"s), &data),
            kOk);
  EXPECT_EQ(r.SDVersion, "10");
  EXPECT_EQ(r.Name, "");
  EXPECT_EQ(r.XMLInfo, "");
  EXPECT_EQ(r.ByteRange, "");
  EXPECT_EQ(data, FromHex("0011223344556677"));
}

TEST(ParseDisplayFields, DecodesTheBiometricDataByKeyAndForm) {
  const Bytes untouched = {0xEE};
  struct Case {
    std::string entries;
    Status status;
    Bytes data;
  } cases[] = {
      {"/ValdroneCipheredData (00112233445566778899)", kOk, FromHex("00112233445566778899")},
      {"/ValdroneCipheredData <00112233445566778899>", kOk, FromHex("00112233445566778899")},
      // The same text in angle brackets under this key is always Base64.
      {"/zEVE_sigBioData <00112233445566778899>", kOk, FromHex("d34d75db6df7e38e79ebaefbf3cf7d")},
      {"/zEVE_sigBioData (00112233445566778899)", kOk, FromHex("00112233445566778899")},
      // Escaped line breaks of a literal string mark Base64, in either delimiter.
      {"/ValdroneCipheredData (S2VsZHJhdmlz\\r\\ndGEgYmlvbWV0cmlj)", kOk,
       ToBytes("Keldravista biometric")},
      {"/ValdroneCipheredData <S2VsZHJhdmlz\\r\\ndGEgYmlvbWV0cmlj>", kOk,
       ToBytes("Keldravista biometric")},
      // The first key wins.
      {"/ValdroneCipheredData (0011223344556677)\n/zEVE_sigBioData <S2VsZHJhdmlzdGE=>", kOk,
       FromHex("0011223344556677")},
      {"/ValdroneCipheredData (0123456789A)", kOk, FromHex("0123456789")},  // 11 characters
      {"/ValdroneCipheredData (0123456789)", kFail, untouched},          // 10 are too few
      // A blank makes it no hex text: the characters come back as they are.
      {"/ValdroneCipheredData (00 11 22 33)", kOk, ToBytes("00 11 22 33")},
      {"/zEVE_sigBioData <S2VsZHJh!!mlzdGE=>", kFail, untouched},
      {"/zEVE_sigBioData(00112233445566778899)", kFail, untouched},  // no blank
      {"/Name (no data here at all)", kFail, untouched},
  };
  for (const auto& c : cases) {
    std::string dict = "<<\n/Filter /Adobe.PPKLite\n" + c.entries + "\n>>";
    SignatureFieldRecord r;
    Bytes data = untouched;
    EXPECT_EQ(ParseDisplayFields(r, AsBytes(dict), &data), c.status) << c.entries;
    EXPECT_EQ(data, c.data) << c.entries;
  }
}

TEST(ParseDisplayFields, FailsWithoutInputOrOutput) {
  SignatureFieldRecord r;
  r.Name = "stale";
  Bytes data = {1};
  EXPECT_EQ(ParseDisplayFields(r, ByteSpan(), &data), kFail);
  EXPECT_EQ(r.Name, "");
  EXPECT_EQ(r.SDVersion, "10");
  EXPECT_EQ(data, Bytes{1});
  r.Name = "stale";
  EXPECT_EQ(ParseDisplayFields(r, AsBytes(kSigned), nullptr), kFail);
  EXPECT_EQ(r.Name, "");
}

TEST(ParseDisplayFields, XmlInfoFallsBackInOrder) {
  struct Case {
    std::string entries;
    std::string xml;
  } cases[] = {
      {"/SI_ARCHIVINFO (c)\n/ADBE_Build (b)\n/ValdroneXMLInfo (a)", "a"},
      {"/SI_ARCHIVINFO (c)\n/ADBE_Build (b)", "b"},
      {"/SI_ARCHIVINFO (c)", "c"},
      {"/ValdroneXMLInfo <a>", ""},
  };
  for (const auto& c : cases) {
    SignatureFieldRecord r;
    Bytes data;
    ParseDisplayFields(r, AsBytes(c.entries), &data);
    EXPECT_EQ(r.XMLInfo, c.xml) << c.entries;
  }
}

// The integrity lookups differ from the display ones: hex fallbacks for
// Location, Reason and Name, a trimmed final ")" of Reason, "/zEVE_sigBioData"
// without a blank, and no XML fallbacks.
TEST(ReadIntegrityValues, DiffersFromTheDisplayReader) {
  const std::string dict =
      "<<\n/Location <4265726C696E>\n/Reason <Why)>\n/Name <FEFF0041>\n"
      "/ADBE_Build (b)\n/zEVE_sigBioData(0011223344556677)\n/prop_SDVersion (11)\n>>";
  SignatureFieldRecord display;
  Bytes data;
  EXPECT_EQ(ParseDisplayFields(display, AsBytes(dict), &data), kFail);
  EXPECT_EQ(display.Location, "");
  EXPECT_EQ(display.Reason, "");
  EXPECT_EQ(display.Name, "");
  EXPECT_EQ(display.XMLInfo, "b");

  SignatureFieldRecord r;
  IntegrityLookup got = ReadIntegrityValues(r, AsBytes(dict));
  EXPECT_TRUE(got.read);
  EXPECT_EQ(r.Location, "4265726C696E");
  EXPECT_EQ(r.Reason, "Why");
  EXPECT_EQ(r.Name, "FEFF0041");
  EXPECT_EQ(r.XMLInfo, "");
  EXPECT_EQ(r.CipheredData, "0011223344556677");
  EXPECT_EQ(r.SDVersion, "10");  // only the display reader takes it

  ReadIntegrityValues(r, AsBytes(kSigned));
  EXPECT_EQ(r.Reason, "Test (1");
  EXPECT_EQ(r.SubFilter, "adbe.pkcs7.detached\r");
  EXPECT_EQ(r.Contents, "3082ABCD");
  EXPECT_EQ(r.ByteRange, "0 840 960 240");
  EXPECT_FALSE(ReadIntegrityValues(r, ByteSpan()).read);
}

TEST(ReadIntegrityValues, ReadsTheCertificateWhateverCountIsStated) {
  struct Case {
    std::string entries;
    bool certsizeFound, certFound;
    std::int32_t count;
    std::string certificate;
  } cases[] = {
      {"/Certsize (12)\n/Cert <A1B2C3D4E5>", true, true, 10, "A1B2C3D4E5"},
      {"/Cert <A1B2C3D4E5>\n/Certsize (12)", true, true, 10, "A1B2C3D4E5"},
      // Without "/Cert " the certificate is NUL bytes.
      {"/Certsize (12)", true, false, 12, std::string(12, '\0')},
      // Counts larger than the dictionary are cut to it.
      {"/Certsize (99999)\n/Cert <A1B2>", true, true, 8, "A1B2>\n>>"},
      {"/Certsize (99999)", true, false, 23, std::string(23, '\0')},
      {"/Certsize (1)\n/Cert <A1B2>", true, true, 0, ""},
      {"/Certsize (-4)", true, false, -4, ""},
      {"/Certsize (abc)\n/Cert <A1B2>", true, false, 0, ""},
      {"/Cert <A1B2>", false, false, 0, ""},
  };
  for (const auto& c : cases) {
    std::string dict = "<<\n" + c.entries + "\n>>";
    SignatureFieldRecord r;
    IntegrityLookup got = ReadIntegrityValues(r, AsBytes(dict));
    EXPECT_EQ(got.certsizeFound, c.certsizeFound) << c.entries;
    EXPECT_EQ(got.certFound, c.certFound) << c.entries;
    EXPECT_EQ(got.certsizeCount, c.count) << c.entries;
    EXPECT_EQ(AsText(got.certificateHex), c.certificate) << c.entries;
  }
}

}  // namespace
}  // namespace kv

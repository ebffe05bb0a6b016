// The kit and the reader's decoders were written apart from each other; a
// document written by one must read back through the other to the very points
// that went in.
#include <gtest/gtest.h>

#include <cstdio>

#include "biometric/container.h"
#include "biometric/point_decoder.h"
#include "crypto/blowfish.h"
#include "crypto/format_keys.h"
#include "kit_harness.h"
#include "pdfscan/signature_field_record.h"

namespace kv::kittest {
namespace {

// Three strokes of [x, y, p, t]; the first point of each later stroke starts a stroke.
const std::vector<std::vector<std::array<int, 4>>> kStrokes = {
    {{100, 200, 300, 0}, {110, 205, 320, 4}, {125, 215, 340, 8}},
    {{400, 210, 280, 150}, {405, 230, 290, 154}},
    {{600, 250, 500, 400}, {610, 260, 510, 404}, {620, 270, 520, 408}, {630, 280, 530, 412}},
};

// Writes kStrokes as nested JSON arrays, the first stroke as
// [[100,200,300,0],[110,205,320,4],[125,215,340,8]]. The size test puts a comma before every
// stroke but the first.
std::string StrokeJson() {
  std::string s = "[";
  for (const auto& stroke : kStrokes) {
    s += s.size() > 1 ? ",[" : "[";
    for (std::size_t i = 0; i < stroke.size(); ++i) {
      const auto& p = stroke[i];
      s += (i ? "," : "") + std::string("[") + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
           std::to_string(p[2]) + "," + std::to_string(p[3]) + "]";
    }
    s += "]";
  }
  return s + "]";
}

// The source text of the signature dictionary that holds `marker`.
std::string DictionaryAround(std::string_view pdf, std::string_view marker) {
  // Looks back from the first `marker` to the nearest "<<\n/Type /Sig" and forward to the next
  // "\n>>", keeping those three closing characters. Any miss gives an empty string. With "/Type
  // /Sig" as the marker, this returns the first signature dictionary in the file.
  std::size_t at = pdf.find(marker);
  std::size_t open = pdf.rfind("<<\n/Type /Sig", at);
  std::size_t close = pdf.find("\n>>", at);
  if (at == std::string_view::npos || open == std::string_view::npos || close == std::string_view::npos) return "";
  return std::string(pdf.substr(open, close + 3 - open));
}

// Walks all nine points (3 + 2 + 4) with one running index across strokes. Each stroke's first
// point, the first stroke's included, must read back with pressure 0. Other points keep their
// pressure, except in format 8, where it reads as 1. Format 10 keeps the input times and the
// others read index × interval. Point 5, the third stroke's first, reads 400 in format 10 and 25
// otherwise.
void ExpectPoints(const CRawData& data, std::uint32_t format, int interval) {
  std::size_t index = 0;
  ASSERT_EQ(data.UsablePoints(), 9u);
  for (std::size_t s = 0; s < kStrokes.size(); ++s) {
    for (std::size_t k = 0; k < kStrokes[s].size(); ++k, ++index) {
      SCOPED_TRACE("point " + std::to_string(index));
      const auto& in = kStrokes[s][k];
      std::int32_t x, y, p;
      std::uint32_t t;
      ASSERT_TRUE(data.GetPoint(index, &x, &y, &p, &t));
      EXPECT_EQ(x, in[0]);
      EXPECT_EQ(y, in[1]);
      bool starts = k == 0;
      std::int32_t pressure = format == 8 ? 1 : in[2];
      EXPECT_EQ(p, starts ? 0 : pressure);
      EXPECT_EQ(t, format == 10 ? static_cast<std::uint32_t>(in[3]) : static_cast<std::uint32_t>(index * interval));
    }
  }
}

// One combination of method, value form, container, XML info form, record format and whether the
// record is Blowfish-enciphered.
struct Case {
  const char* method;
  const char* value;
  const char* container;
  const char* xmlinfo;
  std::uint32_t format;
  bool blowfish;
};

TEST(ReaderRoundTrip, DictionaryFieldsDecodeToThePointsThatWentIn) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  const Case cases[] = {
      {"rsa", "paren-hex", "sign_data", "userid", 10, false},
      {"rsa", "paren-base64", "biometric", "escaped", 8, true},
      {"rsa", "angle-hex", "sign_data", "userid", 12, false},
      {"rsa", "bio-angle-base64", "biometric", "userid", 10, true},
      {"rsa", "bio-paren-hex", "sign_data", "escaped", 12, true},
      {"rsa", "bio-paren-base64", "sign_data", "userid", 8, false},
      {"standard", "paren-hex", "sign_data", "userid", 10, false},
      {"standard", "angle-hex", "biometric", "escaped", 12, true},
  };
  for (const Case& c : cases) {
    std::string label = std::string(c.method) + " " + c.value + " " + c.container + " " + std::to_string(c.format);
    SCOPED_TRACE(label);
    TempDir dir;
    // Every field uses detached integrity and sample interval 5, the interval ExpectPoints is
    // given to derive times.
    std::string json = std::string(R"({"fields": [{"name": "F", "method": ")") + c.method + R"(", "value": ")" +
                       c.value + R"(", "container": ")" + c.container + R"(", "xmlinfo": ")" + c.xmlinfo +
                       R"(", "user": "Mia Vogel", "machine": "PC-9", "padSerial": "S-42", "integrity": "detached",
                       "record": {"format": )" + std::to_string(c.format) + R"(, "blowfish": )" +
                       (c.blowfish ? "true" : "false") + R"(, "hwType": 101, "sampleInterval": 5,
                       "strokeData": )" + StrokeJson() + "}}]}";
    WriteFile(dir / "spec.json", json);
    ASSERT_EQ(Kit("pdf --spec " + Quote(dir / "spec.json") + " --out " + Quote(dir / "out.pdf") + " " +
                  SharedKeys::Get().KeyArgs())
                  .status,
              0);
    Bytes pdf = ReadFile(dir / "out.pdf");
    std::string dict = DictionaryAround(AsText(pdf), "/Type /Sig");
    ASSERT_FALSE(dict.empty());

    SignatureFieldRecord record;
    Bytes encrypted;
    // ParseDisplayFields fills `record` from the dictionary text and puts the enciphered container
    // in `encrypted`.
    ASSERT_EQ(ParseDisplayFields(record, AsBytes(dict), &encrypted), kOk);
    EXPECT_EQ(record.Filter, "Adobe.PPKLite");
    EXPECT_EQ(record.SubFilter, "adbe.pkcs7.detached");
    EXPECT_EQ(record.SDVersion, "10");
    std::string user, machine;
    EXPECT_EQ(ExtractUserId(record.XMLInfo, user), kOk);
    EXPECT_EQ(user, "Mia Vogel");
    EXPECT_EQ(ExtractMachine(record.XMLInfo, machine), kOk);
    EXPECT_EQ(machine, "PC-9");

    Bytes plain;
    bool standard = std::string(c.method) == "standard";
    // The standard marker must appear, and not at the start, exactly when the method is standard.
    std::size_t marker = record.XMLInfo.find("<METHOD_INFO>Standard</METHOD_INFO>");
    EXPECT_EQ(marker != std::string::npos && marker > 0, standard);
    // Standard containers are deciphered in place with Blowfish ECB and the built-in format key.
    // The others are decrypted block by block with the shared private key.
    if (standard) {
      plain = encrypted;
      SecretBytes key = BuiltInFormatKey(FormatKey::Standard);
      ASSERT_TRUE(BlowfishDecryptEcb(key.data(), key.size(), plain.data(), plain.size(), plain.data()));
    } else {
      plain = OpensslDecrypt(dir, encrypted);
    }
    ASSERT_FALSE(plain.empty());
    int hwType = 0;
    // serial starts as "0", so the check below shows the reader wrote it.
    std::string serial = "0", host;
    ASSERT_EQ(ExtractSignData(plain, hwType, serial, host), kOk);
    EXPECT_EQ(hwType, 101);
    EXPECT_EQ(serial, "S-42");
    EXPECT_EQ(host, "PC-9");

    DecodedRecord decoded = DecodeRecord(plain);
    ASSERT_EQ(decoded.status, kOk);
    EXPECT_EQ(decoded.data.hwType, 101);
    EXPECT_EQ(decoded.data.sampleInterval, 5);
    ExpectPoints(decoded.data, c.format, 5);
  }
}

TEST(ReaderRoundTrip, GeneratedStrokesDecodeWithEveryPointCounted) {
  TempDir dir;
  for (const char* args : {"--format 10 --strokes 5 --points 400", "--format 8 --strokes 1 --points 50",
                           "--format 12 --strokes 40 --points 2000 --blowfish"}) {
    SCOPED_TRACE(args);
    // Each argument set overwrites the same r.sdb.
    ASSERT_EQ(Kit(std::string("record --out ") + Quote(dir / "r.sdb") + " " + args).status, 0);
    Bytes record = ReadFile(dir / "r.sdb");
    DecodedRecord decoded = DecodeRecord(record);
    ASSERT_EQ(decoded.status, kOk);
    // The two 16-bit values at byte offsets 22 and 24 of the record must add up to the usable
    // point count the decoder reports.
    std::size_t points = static_cast<std::size_t>(ReadI16(&record[24])) + static_cast<std::size_t>(ReadI16(&record[22]));
    EXPECT_EQ(decoded.data.UsablePoints(), points);
    EXPECT_GT(decoded.data.duration, 0u);
  }
}

}  // namespace
}  // namespace kv::kittest

namespace kv::kittest {
namespace {

TEST(ReaderRoundTrip, IntegrityLookupsFindRangesCertificateAndValue) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir dir;
  // The J delimiter is needed because the reason text contains )" which would end an R"( raw
  // string.
  WriteFile(dir / "spec.json", R"J({"fields": [{"name": "C", "integrity": "certraw", "reason": "Approved (final)"}]})J");
  ASSERT_EQ(Kit("pdf --spec " + Quote(dir / "spec.json") + " --out " + Quote(dir / "out.pdf") + " " +
                SharedKeys::Get().KeyArgs())
                .status,
            0);
  Bytes pdf = ReadFile(dir / "out.pdf");
  std::string dict = DictionaryAround(AsText(pdf), "/Type /Sig");
  SignatureFieldRecord record;
  IntegrityLookup lookup = ReadIntegrityValues(record, AsBytes(dict));
  ASSERT_TRUE(lookup.read);
  EXPECT_TRUE(lookup.certsizeFound);
  EXPECT_TRUE(lookup.certFound);
  auto certs = ValuesAfter(AsText(pdf), "/Cert <", '>');
  ASSERT_EQ(certs.size(), 1u);
  EXPECT_EQ(std::string(AsText(lookup.certificateHex)), certs[0]);
  EXPECT_EQ(record.SubFilter, "valdrone.rsa.cert");
  EXPECT_EQ(record.Contents, ValuesAfter(AsText(pdf), "/Contents <", '>')[0]);
  unsigned long a, b, c, d;
  ASSERT_EQ(std::sscanf(record.ByteRange.c_str(), "%lu %lu %lu %lu", &a, &b, &c, &d), 4);
  // The first range starts at byte 0 and the second ends at the end of the file, so the ranges
  // span the whole document.
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(c + d, pdf.size());
  EXPECT_EQ(record.SigningTime, "D:20130415093005+00'00'");
  // The escaped parentheses come back without their backslashes, less the
  // closing one that the integrity reader drops.
  EXPECT_EQ(record.Reason, "Approved (final");
}

}  // namespace
}  // namespace kv::kittest

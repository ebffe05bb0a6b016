// PDF fields from descriptions: value forms, XML texts, rotated pages and
// unsigned fields, checked with qpdf, pdfinfo and openssl.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "kit_harness.h"

namespace kv::kittest {
namespace {

// Writes `json` and runs "signkit pdf" with the shared keys.
Bytes MakePdf(const TempDir& dir, const std::string& json, RunResult* run = nullptr) {
  // Both spec.json and out.pdf live in `dir`, so repeated calls on one folder overwrite them.
  WriteFile(dir / "spec.json", json);
  RunResult r = Kit("pdf --spec " + Quote(dir / "spec.json") + " --out " + Quote(dir / "out.pdf") + " " +
                    SharedKeys::Get().KeyArgs());
  // `run` receives the exit status and combined output for the error tests. On a nonzero exit the
  // result is empty Bytes instead of the file.
  if (run) *run = r;
  return r.status == 0 ? ReadFile(dir / "out.pdf") : Bytes{};
}

// One value form. `form` is the name given as "value" in the description, `key` and `close` bound
// the value in the file text, and `base64` says how to decode it.
struct FormCase {
  const char* form;
  const char* key;  // text in front of the value
  char close;
  bool base64;
};

TEST(PdfValueForms, EachFormHoldsTheEncryptedContainer) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  const FormCase cases[] = {
      {"paren-hex", "/ValdroneCipheredData (", ')', false},
      {"paren-base64", "/ValdroneCipheredData (", ')', true},
      {"angle-hex", "/ValdroneCipheredData <", '>', false},
      {"bio-angle-base64", "/zEVE_sigBioData <", '>', true},
      {"bio-paren-hex", "/zEVE_sigBioData (", ')', false},
      {"bio-paren-base64", "/zEVE_sigBioData (", ')', true},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.form);
    // A fresh folder per case keeps each case's out.pdf and block files apart.
    TempDir dir;
    Bytes pdf = MakePdf(dir, std::string(R"({"fields": [{"name": "F", "value": ")") + c.form +
                                 R"(", "container": "biometric", "record": {"points": 400}}]})");
    ASSERT_FALSE(pdf.empty());
    // The description has one field, so exactly one value must follow the key.
    auto values = ValuesAfter(AsText(pdf), c.key, c.close);
    ASSERT_EQ(values.size(), 1u);
    const std::string& v = values[0];
    Bytes data;
    if (c.base64) {
      // Escaped line breaks mark the Base64 texts in literal strings.
      if (c.close == ')') {
        EXPECT_NE(v.find("\\r\\n"), std::string::npos);
      }
      // RemoveAll drops each four-character sequence of backslash, r, backslash, n before
      // decoding.
      auto decoded = DecodeBase64(RemoveAll(v, "\\r\\n"));
      ASSERT_TRUE(decoded);
      data = *decoded;
    } else {
      // Hex forms must use uppercase digits only.
      EXPECT_EQ(v.find_first_not_of("0123456789ABCDEF"), std::string::npos);
      data = FromHex(v);
    }
    // The container is a run of 256-byte blocks, the block size OpensslDecrypt uses; 1024 bytes
    // decrypt as four blocks.
    ASSERT_EQ(data.size() % 256, 0u);
    ASSERT_GT(data.size(), 256u);  // several blocks
    // OpensslDecrypt returns nothing if any block fails, which then fails the prefix check below.
    std::string plain(AsText(OpensslDecrypt(dir, data)));
    EXPECT_EQ(plain.rfind("<SIGNATURE_DATA>", 0), 0u);
    EXPECT_TRUE(plain.ends_with("</biometric>"));
    // The plaintext must hold an encoded carriage return followed by a raw line feed.
    EXPECT_NE(plain.find("&#xD;\n"), std::string::npos);
  }
}

TEST(PdfValueForms, QpdfFaultsOnlyTheBase64InAngleBrackets) {
  TempDir dir;
  Bytes pdf = MakePdf(dir, R"({"fields": [{"name": "Ok", "value": "angle-hex", "integrity": "detached"},
                                          {"name": "Raw", "value": "bio-angle-base64"}]})");
  ASSERT_FALSE(pdf.empty());
  std::string_view text = AsText(pdf);
  std::size_t at = text.find("/zEVE_sigBioData <");
  ASSERT_NE(at, std::string_view::npos);
  // The object number is read from the start of the line holding the nearest " 0 obj" before the
  // marker, so the object header must start a line. Example: "12 0 obj" gives "(object 12 0".
  std::size_t obj = text.rfind(" 0 obj", at);
  std::size_t lineStart = text.rfind('\n', obj) + 1;
  std::string object = "(object " + std::string(text.substr(lineStart, obj - lineStart)) + " 0";
  RunResult check = Shell("qpdf --check " + Quote(dir / "out.pdf"));
  // qpdf exits with 3 when it finds warnings but no errors.
  EXPECT_EQ(check.status, 3) << check.output;  // warnings, no errors
  int warnings = 0;
  // Every warning must name the object holding the Base64 value in angle brackets, and at least
  // one warning must exist. The hex field in angle brackets draws none.
  for (std::size_t p = check.output.find("WARNING"); p != std::string::npos; p = check.output.find("WARNING", p + 1)) {
    std::string line = check.output.substr(p, check.output.find('\n', p) - p);
    EXPECT_NE(line.find(object), std::string::npos) << line;
    ++warnings;
  }
  EXPECT_GT(warnings, 0);
}

TEST(PdfXmlInfo, FormsKeysAndTheStandardMarker) {
  TempDir dir;
  Bytes pdf = MakePdf(dir, R"({"fields": [
      {"name": "U", "xmlinfo": "userid", "user": "Mia Vogel", "machine": "PC-1"},
      {"name": "E", "xmlinfo": "escaped", "user": "Jan Ott", "machine": "PC-2", "xmlinfoKey": "ADBE_Build"},
      {"name": "S", "method": "standard", "xmlinfo": "none", "xmlinfoKey": "SI_ARCHIVINFO"},
      {"name": "C", "xmlinfo": "custom", "xmlinfoText": "<METHOD_INFO>Standard</METHOD_INFO>"},
      {"name": "N", "xmlinfo": "none"}]})");
  ASSERT_FALSE(pdf.empty());
  std::string_view text = AsText(pdf);
  auto plain = ValuesAfter(text, "/ValdroneXMLInfo (", ')');
  // E and S write under their own keys, so only U and C use /ValdroneXMLInfo.
  ASSERT_EQ(plain.size(), 2u);  // U and C; N has none
  EXPECT_NE(plain[0].find("<USERID>Mia Vogel</USERID>"), std::string::npos);
  EXPECT_NE(plain[0].find("<MACHINE>PC-1</MACHINE>"), std::string::npos);
  EXPECT_EQ(plain[1], "<METHOD_INFO>Standard</METHOD_INFO>");  // at position 0, as asked
  auto adbe = ValuesAfter(text, "/ADBE_Build (", ')');
  ASSERT_EQ(adbe.size(), 1u);
  EXPECT_NE(adbe[0].find(";userId&gt;Jan Ott&lt;/userId"), std::string::npos);
  EXPECT_NE(adbe[0].find(";machine&gt;PC-2&lt;/machine"), std::string::npos);
  // The escaped form carries its markup as entities, so the value holds no raw '<'.
  EXPECT_EQ(adbe[0].find('<'), std::string::npos);
  auto archive = ValuesAfter(text, "/SI_ARCHIVINFO (", ')');
  ASSERT_EQ(archive.size(), 1u);
  // npos is also greater than 0, so it takes the next line to show the marker is present; together
  // the two place it somewhere after the start.
  EXPECT_GT(archive[0].find("<METHOD_INFO>Standard</METHOD_INFO>"), 0u);
  EXPECT_NE(archive[0].find("<METHOD_INFO>Standard</METHOD_INFO>"), std::string::npos);
  EXPECT_EQ(Shell("qpdf --check " + Quote(dir / "out.pdf")).status, 0);
}

TEST(PdfPages, RotatedPagesAndAnUnsignedField) {
  TempDir dir;
  // Four pages with rotations 0, 90, 180 and 270, numbered from 1 in the field descriptions.
  Bytes pdf = MakePdf(dir, R"({"pages": [{}, {"rotate": 90}, {"rotate": 180, "width": 842, "height": 595},
                                          {"rotate": 270}],
      "fields": [{"name": "P2", "page": 2, "rect": [100, 200, 300, 260], "integrity": "detached"},
                 {"name": "P3", "page": 3, "method": "standard"},
                 {"name": "P4", "page": 4, "integrity": "detached"},
                 {"name": "Open", "page": 1, "method": "none"}]})");
  ASSERT_FALSE(pdf.empty());
  std::string file = Quote(dir / "out.pdf");
  EXPECT_EQ(Shell("qpdf --check " + file).status, 0);
  RunResult info = Shell("pdfinfo -f 1 -l 4 " + file);
  for (const char* rot : {"Page    1 rot:   0", "Page    2 rot:   90", "Page    3 rot:   180", "Page    4 rot:   270"})
    EXPECT_NE(info.output.find(rot), std::string::npos) << rot << "\n" << info.output;
  RunResult form = Shell("qpdf --json=2 --json-key=acroform " + file);
  ASSERT_EQ(form.status, 0);
  // Field name, its page and whether it has a value, in qpdf's words.
  auto fieldEntry = [&](const std::string& name) {
    std::size_t at = form.output.find("\"fullname\": \"" + name + "\"");
    std::size_t end = form.output.find("\"value\":", at);
    return at == std::string::npos ? std::string() : form.output.substr(at, form.output.find('\n', end) - at);
  };
  EXPECT_NE(fieldEntry("P2").find("\"pageposfrom1\": 2"), std::string::npos);
  EXPECT_NE(fieldEntry("P4").find("\"pageposfrom1\": 4"), std::string::npos);
  // The field with method none has a null value, while P3 with method standard has one.
  EXPECT_NE(fieldEntry("Open").find("\"value\": null"), std::string::npos) << fieldEntry("Open");
  EXPECT_EQ(fieldEntry("P3").find("\"value\": null"), std::string::npos);
  RunResult sig = Shell("pdfsig -nocert " + file);
  std::size_t valid = 0;
  for (std::size_t p = sig.output.find("Signature is Valid."); p != std::string::npos;
       p = sig.output.find("Signature is Valid.", p + 1))
    ++valid;
  // Only P2 and P4 use detached integrity, so exactly two signatures verify.
  EXPECT_EQ(valid, 2u) << sig.output;
}

TEST(PdfPages, ScannedPagesCarryTheirImageAndStaySigned) {
  TempDir dir;
  Bytes pdf = MakePdf(dir, R"({"pages": [{"scan": [64, 48]}, {}, {"scan": [300, 7]}],
      "fields": [{"name": "S", "page": 2, "integrity": "detached"}]})");
  ASSERT_FALSE(pdf.empty());
  std::string file = Quote(dir / "out.pdf");
  EXPECT_EQ(Shell("qpdf --check " + file).status, 0);
  // pdfimages: page, number, type, width, height, colour, components, bits.
  RunResult images = Shell("pdfimages -list " + file);
  ASSERT_EQ(images.status, 0);
  // Page 1 must hold image 0 at 64 by 48 and page 3 image 1 at 300 by 7, each one-component 8-bit
  // gray.
  EXPECT_NE(images.output.find("1     0 image      64    48  gray    1   8"), std::string::npos) << images.output;
  EXPECT_NE(images.output.find("3     1 image     300     7  gray    1   8"), std::string::npos) << images.output;
  // At one byte per pixel the two images are 64 × 48 + 300 × 7 = 5172 bytes, and the file must be
  // larger than that.
  EXPECT_GT(pdf.size(), 64u * 48 + 300 * 7);
  EXPECT_NE(Shell("pdfsig -nocert " + file).output.find("Signature is Valid."), std::string::npos);
}

TEST(PdfSpecErrors, BadDescriptionsFailWithAMessage) {
  // Each description must fail with exit status 1 and a message containing "signkit:". The
  // 100-deep nesting exceeds the JSON reader's depth limit of 64.
  const std::string bad[] = {
      R"({"fields": [{"method": "magic"}]})",
      R"({"fields": [{"page": 3}]})",
      R"({"fields": [{"integrity": "md5"}]})",
      R"({"fields": [{"method": "none", "integrity": "detached"}]})",
      R"({"pages": [{"rotate": 45}]})",
      R"({"pages": [{"scan": [0, 10]}]})",
      R"({"pages": [{"scan": [10]}]})",
      R"({"fields": [{"time": "2013-04-15"}]})",
      R"({"fields": [{"record": {"points": 40000}}]})",
      R"({"fields": [)",
      "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}",
      R"({"fields": [{"rect": [0, 0, 1e300, 5]}]})",
      R"({"fields": [{"record": {"values": [1, 2, 70000, 4]}}]})",
      R"({"fields": [{"record": {"strokeData": [[[1, 2, 3e12]]]}}]})",
  };
  for (const std::string& json : bad) {
    TempDir dir;
    RunResult r;
    EXPECT_TRUE(MakePdf(dir, json, &r).empty()) << json;
    EXPECT_EQ(r.status, 1) << json;
    EXPECT_NE(r.output.find("signkit:"), std::string::npos) << json;
  }
  // Command-line misuse exits with 2 instead: a missing --spec, a negative seed and an unknown
  // command.
  EXPECT_EQ(Kit("pdf --out x.pdf").status, 2);
  EXPECT_EQ(Kit("pdf --spec a --out b --seed -1").status, 2);
  EXPECT_EQ(Kit("unknown").status, 2);
}

}  // namespace
}  // namespace kv::kittest

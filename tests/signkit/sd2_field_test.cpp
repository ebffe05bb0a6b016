// Fields of the pad-library method (SD version 11): written by the kit with
// the SD2 writer, opened by the reader's field decryption and the pad library
// with the PKCS #12 file and its password.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "biometric/container.h"
#include "biometric/point_decoder.h"
#include "components/sd2_format.h"
#include "components/sd2_library.h"
#include "crypto/decrypt_field_data.h"
#include "kit_harness.h"
#include "pdfscan/signature_field_record.h"

namespace kv::kittest {
namespace {

// Only the first line of the password file counts, so a trailing newline is not part of the
// password.
std::string Password() {
  std::string text(AsText(ReadFile(SharedKeys::Get().password())));
  return text.substr(0, text.find('\n'));
}

// Finds signature dictionary number nth (from 0) by starting each new search one byte past the
// last match, and returns it up to and including the closing "\n>>" (three characters, hence + 3);
// it returns an empty string when no such dictionary is found.
std::string DictionaryOf(std::string_view pdf, std::size_t nth) {
  std::size_t open = 0;
  for (std::size_t i = 0; i <= nth; ++i) open = pdf.find("<<\n/Type /Sig", i == 0 ? 0 : open + 1);
  std::size_t close = pdf.find("\n>>", open);
  if (open == std::string_view::npos || close == std::string_view::npos) return "";
  return std::string(pdf.substr(open, close + 3 - open));
}

// One item of the blob through the library's single-item call.
Bytes Item(ByteSpan blob, ByteSpan p12, const std::u16string& password, std::uint32_t bit) {
  // out is 8192 bytes, and length carries that capacity in and the item's real length out.
  Bytes out(8192);
  std::uint32_t length = static_cast<std::uint32_t>(out.size()), flags = bit;
  Sd2Library library;
  int rc = library.VDRSADecryptSignData(out.data(), &length, blob.data(), static_cast<std::uint32_t>(blob.size()), p12.data(),
                                static_cast<std::uint32_t>(p12.size()), password.c_str(), &flags);
  // flags must come back as the single bit asked for; a failed call or any other set of flags
  // yields an empty result.
  if (rc != kSd2Ok || flags != bit) return {};
  out.resize(length);
  return out;
}

TEST(Sd2Fields, ReaderOpensEveryValueFormWithThePfx) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir dir;
  // The three fields differ only in how the value is written, so each must open along the same
  // path.
  WriteFile(dir / "spec.json", R"({"fields": [
      {"name": "A", "method": "sd2", "value": "paren-hex", "integrity": "detached"},
      {"name": "B", "method": "sd2", "value": "paren-base64", "container": "biometric"},
      {"name": "C", "method": "sd2", "value": "bio-angle-base64"}],
      "signer": {"user": "Mia Vogel", "machine": "PC-9", "padSerial": "S-42", "padModel": "Valdrone Cobalt Pad",
                 "time": "20130415093005"}})");
  ASSERT_EQ(Kit("pdf --spec " + Quote(dir / "spec.json") + " --out " + Quote(dir / "out.pdf") + " " +
                SharedKeys::Get().KeyArgs())
                .status,
            0);
  Bytes pdf = ReadFile(dir / "out.pdf");
  std::string password = Password();
  // The format keys are left at their defaults; the PKCS #12 file and its password from the shared
  // key set are what opens these fields.
  const FormatKeySettings formatKeys;
  CommandKeys keys(SharedKeys::Get().p12(), SecretText(password), formatKeys);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::string dict = DictionaryOf(AsText(pdf), i);
    SignatureFieldRecord record;
    Bytes encrypted;
    // Parsing the dictionary fills the record fields and pulls out the encrypted value.
    ASSERT_EQ(ParseDisplayFields(record, AsBytes(dict), &encrypted), kOk);
    EXPECT_EQ(record.SDVersion, "11");
    // The SD version selects the decryption path; with "11" it must be the pad library, built
    // through MakeSd2Library, and it must succeed without messages.
    FieldDecryption d = DecryptFieldData(encrypted, record.XMLInfo, record.SDVersion, keys, MakeSd2Library);
    ASSERT_EQ(d.status, kOk);
    EXPECT_EQ(d.method, DecryptMethod::PadLibrary);
    EXPECT_TRUE(d.messages.empty());
    int hwType = 0;
    // serial starts as "0", so the S-42 check below proves the extraction wrote it.
    std::string serial = "0", machine;
    ASSERT_EQ(ExtractSignData(d.plaintext, hwType, serial, machine), kOk);
    EXPECT_EQ(serial, "S-42");
    EXPECT_EQ(DecodeRecord(d.plaintext).status, kOk);
    std::string fromInfo;
    // The machine is also read from the field's XMLInfo, apart from the decrypted data.
    EXPECT_EQ(ExtractMachine(record.XMLInfo, fromInfo), kOk);
    EXPECT_EQ(fromInfo, "PC-9");
  }
}

TEST(Sd2Fields, BlobCarriesTheSigningDetailsAndTheCertificate) {
  TempDir dir;
  WriteFile(dir / "spec.json", R"({"fields": [{"name": "A", "method": "sd2", "user": "Mia Vogel", "machine": "PC-9",
      "padSerial": "S-42", "padModel": "Valdrone Cobalt Pad", "time": "20130415093005"}]})");
  ASSERT_EQ(Kit("pdf --spec " + Quote(dir / "spec.json") + " --out " + Quote(dir / "out.pdf") + " " +
                SharedKeys::Get().KeyArgs())
                .status,
            0);
  Bytes pdf = ReadFile(dir / "out.pdf");
  // The value is a literal string of hex digits, read up to the closing parenthesis.
  auto values = ValuesAfter(AsText(pdf), "/ValdroneCipheredData (", ')');
  ASSERT_EQ(values.size(), 1u);
  std::string text(AsText(FromHex(values[0])));
  ASSERT_EQ(text.rfind("<biometric>", 0), 0u);
  ASSERT_TRUE(text.ends_with("</biometric>"));
  // Cuts the 11-character opening tag and the 12-character closing tag (23 in all), then removes
  // the line breaks before decoding.
  auto blob = DecodeBase64(RemoveAll(text.substr(11, text.size() - 23), "&#xD;\n"));
  ASSERT_TRUE(blob);
  Bytes p12 = ReadFile(SharedKeys::Get().p12());
  std::string pw = Password();
  // Widens each byte of the password to one UTF-16 unit for the library call.
  std::u16string password(pw.begin(), pw.end());

  Bytes time = Item(*blob, p12, password, kSd2SigningTime);
  ASSERT_EQ(time.size(), 8u);
  // The time comes as two 32-bit words, low word first, joined into Unix seconds: 2013-04-15
  // 09:30:05 UTC, the spec's time, is 1366018205.
  EXPECT_EQ(ReadU32(&time[0]) | static_cast<std::uint64_t>(ReadU32(&time[4])) << 32, 1366018205u);
  EXPECT_EQ(std::string(AsText(Item(*blob, p12, password, kSd2UserId))), "Mia Vogel");
  EXPECT_EQ(std::string(AsText(Item(*blob, p12, password, kSd2Machine))), "PC-9");
  EXPECT_EQ(std::string(AsText(Item(*blob, p12, password, kSd2PadSerial))), "S-42");
  EXPECT_EQ(std::string(AsText(Item(*blob, p12, password, kSd2PadModel))), "Valdrone Cobalt Pad");
  EXPECT_EQ(Item(*blob, p12, password, kSd2DocumentHash).size(), 32u);
  ASSERT_EQ(Shell("openssl x509 -in " + Quote(SharedKeys::Get().cert()) + " -outform DER -out " +
                  Quote(dir / "cert.der"))
                .status,
            0);
  // The certificate item must equal the DER form of the shared certificate, which openssl writes
  // to cert.der.
  EXPECT_EQ(Item(*blob, p12, password, kSd2Certificate), ReadFile(dir / "cert.der"));

  // A wrong password does not open the key file.
  std::u16string wrong = u"wrong";
  // A null output buffer with length 0 and every item asked for: the call must refuse on the
  // password before it writes anything.
  std::uint32_t length = 0, flags = kSd2AllItems;
  Sd2Library library;
  EXPECT_EQ(library.VDRSADecryptSignData(nullptr, &length, blob->data(), static_cast<std::uint32_t>(blob->size()), p12.data(),
                                 static_cast<std::uint32_t>(p12.size()), wrong.c_str(), &flags),
            kSd2KeyFileLocked);
}

}  // namespace
}  // namespace kv::kittest

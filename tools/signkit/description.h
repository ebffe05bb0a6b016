#pragma once
// Document descriptions: what the kit reads from a JSON file (see
// docs/signkit.md) and what the PDF and TIFF writers take.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "kitlib/json_text.h"
#include "integrity.h"
#include "biometric/record_writer.h"

namespace kv::signkit {

using kitjson::Json;

enum class Method { Unsigned, Rsa, Standard, PadLibrary, Seal };
enum class ValueForm { ParenHex, ParenBase64, AngleHex, BioAngleBase64, BioParenHex, BioParenBase64 };
enum class XmlInfoForm { None, UserId, Escaped, Custom };

// Who signed, where and when (shared by PDF fields and TIFF signatures).
struct Signer {
  std::string user = "Anna Berg";
  std::string machine = "FRONTDESK-07";
  std::string padSerial = "54000123";
  std::string padModel = "Valdrone Basalt Pad";
  int modelNumber = 5;                 // TIFF model number text
  std::string time = "20130415093005";  // YYYYMMDDhhmmss, UTC
  std::string name;                    // /Name; the user when empty
  std::string reason = "I agree to the terms";
  std::string location = "Berlin";
};

struct FieldSpec {
  std::string name;
  int page = 1;
  std::array<double, 4> rect = {72, 72, 272, 132};  // x1 y1 x2 y2 in user space
  Method method = Method::Rsa;
  ValueForm value = ValueForm::ParenHex;
  XmlInfoForm xmlinfo = XmlInfoForm::UserId;
  std::string xmlinfoText;                  // the text itself for XmlInfoForm::Custom
  std::string xmlinfoKey = "ValdroneXMLInfo";  // or ADBE_Build, SI_ARCHIVINFO
  bool base64Container = false;             // <biometric> instead of <SIGN_DATA>
  RecordSpec record;
  Signer signer;
  IntegritySpec integrity;
  bool sealInfoUtf16 = false;    // /ValdroneSealInfo as hex UTF-16BE with a byte-order mark
  bool sealStreamFlate = true;   // /ValdroneSealRecord stored with /FlateDecode
};

struct PageSpec {
  double width = 595, height = 842;
  int rotate = 0;
  // A scanned page: a grey image of this many pixels of noise over the whole
  // page (0 for none), to make documents as large as an archive's.
  std::uint32_t scanWidth = 0, scanHeight = 0;
};

struct PdfSpec {
  std::uint64_t seed = 1;
  std::vector<PageSpec> pages;
  std::vector<FieldSpec> fields;
  bool ownHash = false;       // "/valdroneCrypt (" whole-document hash in the Info dictionary
  bool tamper = false;        // change one byte of page 1 after everything was signed
  std::string appendAfter;    // bytes appended after signing (not covered by any signature)
};

enum class TiffSignatureKind { Container, EncryptedRecord, PlainRecord };

struct TiffSignatureSpec {
  std::array<std::int32_t, 4> rect = {40, 300, 440, 420};  // left top right bottom, pixels
  TiffSignatureKind kind = TiffSignatureKind::EncryptedRecord;
  std::uint32_t status = 0;  // written as is; a container always gets 94913
  RecordSpec record;
  Signer signer;
};

struct TiffPageSpec {
  std::int32_t width = 620, height = 877;
  std::vector<TiffSignatureSpec> signatures;
};

struct TiffSpec {
  std::uint64_t seed = 1;
  std::vector<TiffPageSpec> pages;
  bool digest = true;         // tag 65102
  bool wrongDigest = false;   // a digest that does not match
  bool embedPdf = false;      // tag 65101 with a small PDF
  std::string embedPdfPath;   // or this file's bytes
};

// `seed` replaces the description's seed when given.
bool ParsePdfSpec(const Json& json, const std::uint64_t* seed, PdfSpec* out, std::string* error);
bool ParseTiffSpec(const Json& json, const std::uint64_t* seed, TiffSpec* out, std::string* error);
// A record description; `salt` varies the generated strokes between records.
bool ParseRecordSpec(const Json& json, std::uint64_t seed, std::uint64_t salt, RecordSpec* out, std::string* error);

// Seconds since 1970 of a YYYYMMDDhhmmss text (UTC); 0 when malformed.
std::time_t SignerTime(const std::string& time);

}  // namespace kv::signkit

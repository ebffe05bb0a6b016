/*
 * Turns a parsed JSON description into the PdfSpec or TiffSpec that the writers take, checking
 * ranges and returning false with a message in `error` at the first bad value. ParsePdfSpec and
 * ParseTiffSpec read document-level settings and pages, then walk fields or signatures in order.
 * Each one starts from the document's default signer, so its own keys override those defaults.
 * Each then hands its "record" object to ParseRecordSpec together with the document seed and a
 * per-entry salt. `*out` is written only when everything parsed, so a failed parse leaves the
 * caller's spec untouched.
 */
#include "description.h"

#include <cmath>

#include "strokes.h"

namespace kv::signkit {

using namespace kitjson;

namespace {

// Stores the message only when the caller asked for one, and always returns false so parsers can
// write `return Fail(...)`.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Maps a string member to a value through `table`. An absent key keeps `*out` at its existing
// default. A non-string value or an unknown name is an error that lists the accepted names, for
// example "\"xmlinfo\" must be one of: none, userid, escaped, custom".
template <typename T>
bool Choose(const Json& obj, std::string_view key, std::initializer_list<std::pair<const char*, T>> table, T* out,
            std::string* error) {
  if (!Has(obj, key)) return true;
  const Json& v = Member(obj, key);
  if (v.is_string())
    for (const auto& [name, value] : table)
      if (v.get_ref<const std::string&>() == name) {
        *out = value;
        return true;
      }
  std::string names;
  for (const auto& entry : table) names += std::string(names.empty() ? "" : ", ") + entry.first;
  return Fail(error, "\"" + std::string(key) + "\" must be one of: " + names);
}

// An absent key keeps the default. A present value must be a number within -32768..32767, so
// "hwType": 40000 fails rather than wrapping.
bool ReadInt16(const Json& obj, std::string_view key, std::int16_t* out, std::string* error) {
  if (!Has(obj, key)) return true;
  std::int64_t v = Int(obj, key, 0);
  if (!Member(obj, key).is_number() || v < -32768 || v > 32767)
    return Fail(error, "\"" + std::string(key) + "\" must be a 16-bit integer");
  *out = static_cast<std::int16_t>(v);
  return true;
}

// Each member is read with its current value as the fallback, so the struct's defaults, then the
// document's signer, then the entry's own keys apply in that order.
bool ReadSigner(const Json& obj, Signer* s, std::string* error) {
  s->user = Str(obj, "user", s->user);
  s->machine = Str(obj, "machine", s->machine);
  s->padSerial = Str(obj, "padSerial", s->padSerial);
  s->padModel = Str(obj, "padModel", s->padModel);
  s->modelNumber = static_cast<int>(Int(obj, "modelNumber", s->modelNumber));
  s->time = Str(obj, "time", s->time);
  s->name = Str(obj, "signerName", s->name);
  s->reason = Str(obj, "reason", s->reason);
  s->location = Str(obj, "location", s->location);
  // The time is checked after merging, so a bad time in the document-level signer already fails
  // there.
  if (SignerTime(s->time) == 0) return Fail(error, "\"time\" must be YYYYMMDDhhmmss");
  return true;
}

// Folds the per-record salt into the seed, so records sharing one document seed still get
// different generated strokes.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t salt) {
  Rng r(seed * 0x100000001b3ull + salt);
  return r.Next();
}

}  // namespace

// Accepts exactly 14 digits, reads them as UTC and returns 0 for anything malformed or before
// 1970. For example "20130415093005" gives 15 April 2013 09:30:05 UTC.
std::time_t SignerTime(const std::string& time) {
  if (time.size() != 14) return 0;
  for (char c : time)
    if (c < '0' || c > '9') return 0;
  auto num = [&](std::size_t pos, std::size_t n) { return std::stoi(time.substr(pos, n)); };
  std::tm tm{};
  tm.tm_year = num(0, 4) - 1900;
  tm.tm_mon = num(4, 2) - 1;
  tm.tm_mday = num(6, 2);
  tm.tm_hour = num(8, 2);
  tm.tm_min = num(10, 2);
  tm.tm_sec = num(12, 2);
  // Seconds up to 60 pass to allow a leap second; a day such as 31 in a 30-day month is left to
  // timegm to normalise.
  if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 60 || tm.tm_year < 70)
    return 0;
  return timegm(&tm);
}

// A null `json` (no "record" key) is accepted and yields a record built entirely from defaults
// with generated strokes.
bool ParseRecordSpec(const Json& json, std::uint64_t seed, std::uint64_t salt, RecordSpec* out, std::string* error) {
  RecordSpec r;
  if (!json.is_null() && !json.is_object()) return Fail(error, "\"record\" must be an object");
  std::int64_t format = Int(json, "format", 10);
  if (format < 0 || format > 0xffffffffll) return Fail(error, "\"format\" out of range");
  r.format = static_cast<std::uint32_t>(format);
  r.secondWord = static_cast<std::uint32_t>(Int(json, "secondWord", 0));
  r.deflate = Flag(json, "deflate", true);
  r.blowfish = Flag(json, "blowfish", false);
  r.encryptedFlag = Flag(json, "encryptedFlag", false);
  if (!ReadInt16(json, "hwType", &r.hwType, error) || !ReadInt16(json, "sampleInterval", &r.sampleInterval, error))
    return false;
  const Json& values = Member(json, "values");
  if (!values.is_null()) {
    // All four numbers are required together. Each is rounded to the nearest integer, and the
    // negated comparison also rejects NaN.
    if (!values.is_array() || Items(values).size() != 4) return Fail(error, "\"values\" must hold four numbers");
    std::int16_t* dst[4] = {&r.valueA, &r.valueB, &r.valueC, &r.valueD};
    for (int i = 0; i < 4; ++i) {
      double v = Number(Items(values)[i]);
      if (!(v >= -32768 && v <= 32767)) return Fail(error, "\"values\" must be 16-bit integers");
      *dst[i] = static_cast<std::int16_t>(std::lround(v));
    }
  }
  // Explicit strokes take precedence; only without "strokeData" are "strokes" and "points" read
  // and strokes generated.
  const Json& given = Member(json, "strokeData");
  if (given.is_array()) {
    // Explicit strokes: [[[x, y, p, t], ...], ...]
    for (const Json& stroke : Items(given)) {
      if (!stroke.is_array()) return Fail(error, "\"strokeData\" must be an array of strokes");
      Stroke s;
      for (const Json& pt : Items(stroke)) {
        // A point with two or three entries leaves its remaining members (p, t) at the PenPoint
        // defaults.
        if (!pt.is_array() || Items(pt).size() < 2 || Items(pt).size() > 4)
          return Fail(error, "a point is [x, y] or [x, y, p] or [x, y, p, t]");
        PenPoint p;
        std::int32_t* dst[4] = {&p.x, &p.y, &p.p, &p.t};
        for (std::size_t i = 0; i < Items(pt).size(); ++i) {
          double v = Number(Items(pt)[i]);
          // Written as a negated test so that NaN fails too.
          if (!(std::fabs(v) <= 2147483647.0)) return Fail(error, "point values must fit 32 bits");
          *dst[i] = static_cast<std::int32_t>(std::llround(v));
        }
        s.push_back(p);
      }
      r.strokes.push_back(std::move(s));
    }
  } else {
    StrokeShape shape;
    shape.strokes = static_cast<int>(Int(json, "strokes", 3));
    shape.points = static_cast<int>(Int(json, "points", 120));
    // The sample interval and valueC/valueD are read above, so the generated shape follows those
    // settings; moving the "values" parsing below this would lose them.
    shape.interval = r.sampleInterval;
    shape.width = r.valueC;
    shape.height = r.valueD;
    if (shape.strokes < 1 || shape.strokes > 2000 || shape.points < 1 || shape.points > 30000)
      return Fail(error, "\"strokes\" must be 1..2000 and \"points\" 1..30000");
    Rng rng(Mix(seed, salt));
    r.strokes = GenerateStrokes(rng, shape);
  }
  // Checked after both branches, so explicit strokes and generated ones (up to 2000 × 30000 points
  // by the range check) are held to the same limit.
  if (TotalPoints(r) > kMaxRecordPoints) return Fail(error, "a record holds at most 32767 points");
  *out = std::move(r);
  return true;
}

bool ParsePdfSpec(const Json& json, const std::uint64_t* seed, PdfSpec* out, std::string* error) {
  if (!json.is_object()) return Fail(error, "the description must be a JSON object");
  PdfSpec spec;
  // A seed passed by the caller wins over the description's "seed"; without either the seed is 1.
  spec.seed = seed ? *seed : static_cast<std::uint64_t>(Int(json, "seed", 1));
  spec.ownHash = Flag(json, "valdroneCrypt", false);
  spec.tamper = Flag(json, "tamper", false);
  spec.appendAfter = Str(json, "appendAfterSigning", "");
  // Items of a missing "pages" member is iterated as nothing; a page keeps 595×842 unless width or
  // height is a number.
  for (const Json& p : Items(Member(json, "pages"))) {
    PageSpec page;
    page.width = Member(p, "width").is_number() ? Number(Member(p, "width")) : page.width;
    page.height = Member(p, "height").is_number() ? Number(Member(p, "height")) : page.height;
    page.rotate = static_cast<int>(Int(p, "rotate", 0));
    // Negative multiples pass too, since -90 % 90 is 0.
    if (page.rotate % 90 != 0) return Fail(error, "\"rotate\" must be a multiple of 90");
    if (page.width < 10 || page.height < 10 || page.width > 14400 || page.height > 14400)
      return Fail(error, "page size out of range");
    if (Member(p, "scan").is_array()) {
      const auto& size = Items(Member(p, "scan"));
      if (size.size() != 2 || !size[0].is_number() || !size[1].is_number() || Number(size[0]) < 1 ||
          Number(size[1]) < 1 || Number(size[0]) > 65535 || Number(size[1]) > 65535)
        return Fail(error, "\"scan\" must be [width, height] in pixels, 1 to 65535");
      page.scanWidth = static_cast<std::uint32_t>(Number(size[0]));
      page.scanHeight = static_cast<std::uint32_t>(Number(size[1]));
    }
    spec.pages.push_back(page);
  }
  // A description without pages still gets one default page, so fields on page 1 have somewhere to
  // go.
  if (spec.pages.empty()) spec.pages.emplace_back();
  Signer defaults;
  if (Member(json, "signer").is_object() && !ReadSigner(Member(json, "signer"), &defaults, error)) return false;
  std::uint64_t index = 0;
  for (const Json& f : Items(Member(json, "fields"))) {
    if (!f.is_object()) return Fail(error, "each field must be an object");
    FieldSpec field;
    // Unnamed fields are numbered from 1 in order: the first is "Signature1".
    field.name = Str(f, "name", "Signature" + std::to_string(index + 1));
    field.page = static_cast<int>(Int(f, "page", 1));
    // Pages are numbered from 1 and must exist among the pages parsed above.
    if (field.page < 1 || field.page > static_cast<int>(spec.pages.size()))
      return Fail(error, "field " + field.name + ": no such page");
    const Json& rect = Member(f, "rect");
    if (!rect.is_null()) {
      if (!rect.is_array() || Items(rect).size() != 4) return Fail(error, "\"rect\" must hold four numbers");
      for (int i = 0; i < 4; ++i) {
        field.rect[i] = Number(Items(rect)[i]);
        if (!(std::fabs(field.rect[i]) <= 1e6)) return Fail(error, "\"rect\" values must lie within +-1000000");
      }
    }
    // Each Choose leaves its member at the FieldSpec default when the key is absent; the first bad
    // value stops parsing with its message.
    if (!Choose<Method>(f, "method",
                        {{"none", Method::Unsigned},
                         {"rsa", Method::Rsa},
                         {"standard", Method::Standard},
                         {"sd2", Method::PadLibrary},
                         {"seal", Method::Seal}},
                        &field.method, error) ||
        !Choose<ValueForm>(f, "value",
                           {{"paren-hex", ValueForm::ParenHex},
                            {"paren-base64", ValueForm::ParenBase64},
                            {"angle-hex", ValueForm::AngleHex},
                            {"bio-angle-base64", ValueForm::BioAngleBase64},
                            {"bio-paren-hex", ValueForm::BioParenHex},
                            {"bio-paren-base64", ValueForm::BioParenBase64}},
                           &field.value, error) ||
        !Choose<XmlInfoForm>(f, "xmlinfo",
                             {{"none", XmlInfoForm::None},
                              {"userid", XmlInfoForm::UserId},
                              {"escaped", XmlInfoForm::Escaped},
                              {"custom", XmlInfoForm::Custom}},
                             &field.xmlinfo, error) ||
        !Choose<std::string>(f, "xmlinfoKey",
                             {{"ValdroneXMLInfo", "ValdroneXMLInfo"},
                              {"ADBE_Build", "ADBE_Build"},
                              {"SI_ARCHIVINFO", "SI_ARCHIVINFO"}},
                             &field.xmlinfoKey, error))
      return false;
    field.xmlinfoText = Str(f, "xmlinfoText", "");
    // Any container text other than "biometric" selects the default SIGN_DATA container.
    field.base64Container = Str(f, "container", "sign_data") == "biometric";
    field.sealInfoUtf16 = Str(f, "sealInfo", "literal") == "utf16";
    field.sealStreamFlate = Flag(f, "sealStreamFlate", true);
    field.signer = defaults;
    if (!ReadSigner(f, &field.signer, error)) return false;
    // Fields of the PDF component are always signed by default, the others on request.
    std::string integrity = Str(f, "integrity", field.method == Method::Seal ? "detached" : "none");
    if (!ParseIntegrity(integrity, &field.integrity)) return Fail(error, "unknown \"integrity\": " + integrity);
    if (field.method == Method::Unsigned && field.integrity.kind != IntegrityKind::None)
      return Fail(error, "field " + field.name + ": an unsigned field has no integrity value");
    // Salts 1000, 1001, … give each field its own stroke stream under the document seed.
    if (!ParseRecordSpec(Member(f, "record"), spec.seed, 1000 + index, &field.record, error)) return false;
    spec.fields.push_back(std::move(field));
    ++index;
  }
  *out = std::move(spec);
  return true;
}

bool ParseTiffSpec(const Json& json, const std::uint64_t* seed, TiffSpec* out, std::string* error) {
  if (!json.is_object()) return Fail(error, "the description must be a JSON object");
  TiffSpec spec;
  spec.seed = seed ? *seed : static_cast<std::uint64_t>(Int(json, "seed", 1));
  // The digest tag defaults to on, a mismatching digest and an embedded PDF to off.
  spec.digest = Flag(json, "digest", true);
  spec.wrongDigest = Flag(json, "wrongDigest", false);
  spec.embedPdf = Flag(json, "embedPdf", false);
  spec.embedPdfPath = Str(json, "embedPdfFile", "");
  Signer defaults;
  if (Member(json, "signer").is_object() && !ReadSigner(Member(json, "signer"), &defaults, error)) return false;
  std::uint64_t index = 0;
  // `index` runs across all pages, so every signature in the document gets a distinct salt 5000,
  // 5001, ….
  for (const Json& p : Items(Member(json, "pages"))) {
    TiffPageSpec page;
    page.width = static_cast<std::int32_t>(Int(p, "width", page.width));
    page.height = static_cast<std::int32_t>(Int(p, "height", page.height));
    // Unlike PDF pages, sizes here are whole pixels, read with Int and limited to 8..10000.
    if (page.width < 8 || page.height < 8 || page.width > 10000 || page.height > 10000)
      return Fail(error, "page size out of range");
    for (const Json& s : Items(Member(p, "signatures"))) {
      TiffSignatureSpec sig;
      const Json& rect = Member(s, "rect");
      if (!rect.is_null()) {
        if (!rect.is_array() || Items(rect).size() != 4) return Fail(error, "\"rect\" must hold four numbers");
        for (int i = 0; i < 4; ++i) {
          double v = Number(Items(rect)[i]);
          if (!(std::fabs(v) <= 1e6)) return Fail(error, "\"rect\" values must lie within +-1000000");
          // Pixel coordinates are rounded to integers after the same ±1000000 check used for PDF
          // rectangles.
          sig.rect[i] = static_cast<std::int32_t>(std::lround(v));
        }
      }
      if (!Choose<TiffSignatureKind>(s, "kind",
                                     {{"container", TiffSignatureKind::Container},
                                      {"encrypted-record", TiffSignatureKind::EncryptedRecord},
                                      {"plain-record", TiffSignatureKind::PlainRecord}},
                                     &sig.kind, error))
        return false;
      // Containers and records take different default status values; an explicit "status" is taken
      // as given.
      sig.status = static_cast<std::uint32_t>(Int(s, "status", sig.kind == TiffSignatureKind::Container ? 94913 : 0));
      sig.signer = defaults;
      if (!ReadSigner(s, &sig.signer, error)) return false;
      if (!ParseRecordSpec(Member(s, "record"), spec.seed, 5000 + index, &sig.record, error)) return false;
      page.signatures.push_back(std::move(sig));
      ++index;
    }
    spec.pages.push_back(std::move(page));
  }
  // As for PDFs, an empty page list becomes one default 620×877 page.
  if (spec.pages.empty()) spec.pages.emplace_back();
  *out = std::move(spec);
  return true;
}

}  // namespace kv::signkit

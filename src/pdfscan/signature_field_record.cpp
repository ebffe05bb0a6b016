/*
 * Fills a SignatureFieldRecord from the text of one signature dictionary by key lookups, in two
 * variants that share ReadCommonHead. ParseDisplayFields takes the first biometric key present and
 * decodes its text as Base64 or hex into the caller's buffer. ReadIntegrityValues reads the same
 * texts undecoded, with hex fallbacks for some keys, plus the certificate block sized by
 * "/Certsize ". Both clear the record first, so no value from an earlier dictionary survives a
 * missing key.
 */
#include "pdfscan/signature_field_record.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/base64.h"
#include "base/leading_int.h"
#include "pdfscan/dictionary_scanner.h"
#include "pdfscan/hex_to_bytes.h"

namespace kv {
namespace {

// Name values such as the filter's run from the slash after the key to the next line break.
constexpr std::uint8_t kNameEnd = '\n';
// The escaped line break of a PDF literal string, as four characters.
constexpr std::string_view kEscapedLineBreak = "\\r\\n";

// Every biometric text of 10 characters or fewer is taken as absent.
constexpr std::size_t kMinCipheredLength = 11;

// Each lookup searches the whole dictionary afresh, so only the first occurrence of a key counts,
// in any order of calls.
struct Scanner {
  ByteSpan dict;

  std::optional<std::string> operator()(std::string_view key, char open, char close) const {
    return FindKeyValue(dict, key, static_cast<std::uint8_t>(open),
                        static_cast<std::uint8_t>(close));
  }
  // A literal string, else (when asked) a hex string.
  std::optional<std::string> Text(std::string_view key, bool hexFallback) const {
    auto v = (*this)(key, '(', ')');
    // The hex form is tried only when the literal form is missing, so a key with both yields its
    // literal string.
    if (!v && hexFallback) v = (*this)(key, '<', '>');
    return v;
  }
};

// A text that is all blanks becomes empty.
std::string Trim(std::string_view s) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  auto first = s.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  auto last = s.find_last_not_of(kBlank);
  return std::string(s.substr(first, last - first + 1));
}

// For example, "Adobe#20PPK" becomes "Adobe PPK"; text without `what` comes back unchanged.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(what, pos)) != std::string_view::npos;
       pos = hit + what.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(with);
  }
  out.append(text.substr(pos));
  return out;
}

std::string WithoutBackslashes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
  return text;
}

// The lookups both readers share, up to and including "/SubFilter ".
void ReadCommonHead(const Scanner& scan, SignatureFieldRecord& record, bool integrity) {
  // The bracket contents are trimmed, so "[ 0 840 960 1200 ]" keeps "0 840 960 1200".
  if (auto v = scan("/ByteRange ", '[', ']')) record.ByteRange = Trim(*v);
  // A missing /Contents leaves an empty string rather than keeping a value.
  record.Contents = scan("/Contents ", '<', '>').value_or("");
  if (auto v = scan.Text("/M ", false)) record.SigningTime = *v;
  if (auto v = scan.Text("/Location ", integrity)) record.Location = *v;
  if (auto v = scan.Text("/Reason ", integrity)) {
    record.Reason = WithoutBackslashes(*v);
    // The integrity check drops the closing parenthesis that an escaped ")"
    // at the end of the reason leaves behind.
    if (integrity && record.Reason.size() > 1 && record.Reason.back() == ')')
      record.Reason.pop_back();
  }
  // "#20" is the PDF name escape for a space.
  if (auto v = scan("/Filter ", '/', kNameEnd)) record.Filter = ReplaceAll(*v, "#20", " ");
  if (auto v = scan("/SubFilter ", '/', kNameEnd)) record.SubFilter = *v;
  if (auto v = scan.Text("/Name ", integrity)) record.Name = *v;
}

}  // namespace

// leadingValue and trailingValue are not touched; SDVersion gets its default again.
void ClearRecord(SignatureFieldRecord& record) {
  record.ByteRange.clear();
  record.DocumentHash.clear();
  record.Filter.clear();
  record.SubFilter.clear();
  record.Name.clear();
  record.CipheredData.clear();
  record.SDVersion = "10";
  record.SigningTime.clear();
  record.Location.clear();
  record.Reason.clear();
  record.XMLInfo.clear();
  record.Contents.clear();
}

Status ParseDisplayFields(SignatureFieldRecord& record, ByteSpan dictionary, Bytes* out) {
  ClearRecord(record);
  // The record is cleared even when there is nowhere to put the decoded bytes.
  if (out == nullptr) return kFail;

  bool base64 = false;
  if (!dictionary.empty()) {
    Scanner scan{dictionary};
    ReadCommonHead(scan, record, false);

    // The three info keys are tried in this order, and the first one found wins.
    std::optional<std::string> v = scan.Text("/ValdroneXMLInfo ", false);
    if (!v) v = scan.Text("/ADBE_Build ", false);
    if (!v) v = scan.Text("/SI_ARCHIVINFO ", false);
    if (v) record.XMLInfo = *v;

    v = scan.Text("/ValdroneCipheredData ", true);
    if (!v) {
      // Angle brackets under this key always hold Base64, never hex.
      v = scan("/zEVE_sigBioData ", '<', '>');
      // Only the angle-bracket form under this key forces Base64; a parenthesised value falls to
      // the line-break test below.
      base64 = v.has_value();
      if (!v) v = scan.Text("/zEVE_sigBioData ", false);
    }
    if (v) record.CipheredData = *v;

    if (auto sd = scan.Text("/prop_SDVersion ", false)) record.SDVersion = *sd;
  }

  // For example, a 10-character text gives kFail, and `out` keeps its old contents.
  if (record.CipheredData.size() < kMinCipheredLength) return kFail;

  Bytes decoded;
  // A text holding the escaped line break is taken as Base64 even without angle brackets; it goes
  // through RemoveAll before decoding.
  if (base64 || record.CipheredData.find(kEscapedLineBreak) != std::string::npos) {
    record.CipheredData = RemoveAll(record.CipheredData, kEscapedLineBreak);
    auto bytes = DecodeBase64(record.CipheredData);
    if (!bytes) return kFail;
    decoded = std::move(*bytes);
  } else {
    // Any byte below '0' makes HexToBytes return the text unchanged instead of failing.
    decoded = HexToBytes(AsBytes(record.CipheredData));
  }
  *out = std::move(decoded);
  return kOk;
}

IntegrityLookup ReadIntegrityValues(SignatureFieldRecord& record, ByteSpan dictionary) {
  ClearRecord(record);
  IntegrityLookup result;
  if (dictionary.empty()) return result;
  // From here on `read` is true, even if no key is found.
  result.read = true;

  Scanner scan{dictionary};
  // In integrity mode, Location, Reason and Name also accept hex strings, and a trailing ')' is
  // dropped from Reason.
  ReadCommonHead(scan, record, true);
  if (auto v = scan.Text("/ValdroneXMLInfo ", false)) record.XMLInfo = *v;
  // This key carries no blank: the value may follow it directly.
  auto bio = scan.Text("/ValdroneCipheredData ", false);
  // The key without a blank lets a value that follows directly be found; a value after one blank
  // still fits the four-byte window.
  if (!bio) bio = scan.Text("/zEVE_sigBioData", false);
  if (bio) record.CipheredData = *bio;

  auto certsize = scan.Text("/Certsize ", false);
  if (!certsize) return result;
  result.certsizeFound = true;
  std::int32_t count = LeadingInt(*certsize);
  // A count of 0 makes ReadCertBlock return nothing, and then the NUL branch gives an empty
  // certificate.
  if (auto block = ReadCertBlock(dictionary, count)) {
    result.certFound = true;
    result.certificateHex = std::move(*block);
  } else {
    // Without "/Cert " the certificate is the cleared work buffer: NUL bytes,
    // no more than the dictionary is long.
    result.certificateHex.assign(
        std::min<std::size_t>(std::max(count, 0), dictionary.size()), 0);
  }
  result.certsizeCount = static_cast<std::int32_t>(result.certificateHex.size());
  // Without "/Cert ", a zero or negative stated count is kept as it stands (for example -5)
  // instead of the empty size.
  if (!result.certFound && count <= 0) result.certsizeCount = count;
  return result;
}

}  // namespace kv

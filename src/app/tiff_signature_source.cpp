/*
 * Reads signatures out of the TIFF component in two steps. CountTiffSignatures walks the pages
 * once, noting how many signatures each page holds and whether any is encrypted. ReadTiffSignature
 * then maps an ordinal back to a page and an index through that per-page list, so the count and
 * the read must concern the same document. The data read is an encrypted container, a record
 * flagged as encrypted, or a plain record; the first two need the command's key.
 */
#include "app/tiff_signature_source.h"

#include <algorithm>
#include <optional>

#include "app/seal_field_source.h"
#include "base/leading_int.h"
#include "biometric/biometric_record.h"
#include "biometric/pad_models.h"
#include "crypto/decrypt_rsa.h"
#include "pdfscan/dictionary_scanner.h"

namespace kv {
namespace {

struct Located {
  int page = 0;
  int index = -1;  // on the page, from 0; -1 when not found
};

// The page and the index on it of the ordinal-th signature.
Located Locate(const TiffSignatureCount& counted, int ordinal) {
  int seen = 0;
  for (std::size_t page = 0; page < counted.perPage.size(); ++page) {
    // Ordinals run from 1. With perPage {2, 0, 3} and ordinal 4, page 1 holds ordinals 1 and 2 and
    // page 2 holds none, so ordinal 4 lands on page 3 at index 4 - 2 - 1 = 1.
    if (ordinal - seen <= counted.perPage[page])
      return {static_cast<int>(page) + 1, ordinal - seen - 1};
    seen += counted.perPage[page];
  }
  // An ordinal past the count leaves page 0 and index -1, which ReadTiffSignature treats as not
  // found.
  return {};
}

bool IsEncryptedRecord(ByteSpan data) {
  auto header = ParseRecordHeader(data);
  return header && (header->flags & FLAG_ENCRYPTED) != 0;
}

// The bytes between "<SIGN_DATA>" and the closing tag that ends the text,
// taken as they are; empty when there is no such part.
Bytes SignDataPart(ByteSpan plain) {
  constexpr std::string_view kOpen = "<SIGN_DATA>";
  // 11 is the length of the opening tag, and 12 is taken as the length of the closing tag. The
  // last 12 bytes are dropped without being compared, so the result relies on the plain text
  // ending right at that tag.
  constexpr std::size_t kTags = 11 + 12;
  std::string_view text = AsText(plain);
  for (std::size_t p = 0; p + kOpen.size() < text.size(); ++p) {
    if (text.compare(p, kOpen.size(), kOpen) != 0) continue;
    // Checks that the text is long enough to hold both tags around at least one byte. With the
    // opening tag at 0, a plain text of 23 bytes or fewer gives empty, and one of 30 bytes gives
    // the 7 bytes from 11 to 17.
    if (plain.size() <= p + kTags) return {};
    return Bytes(plain.begin() + static_cast<std::ptrdiff_t>(p + kOpen.size()),
                 plain.end() - 12);
  }
  return {};
}

std::optional<Bytes> DecryptContainer(ByteSpan data, CommandKeys& keys) {
  // The key file is loaded for every decryption, and a failed load is reported the same way as a
  // failed decryption.
  if (keys.LoadKeyFile() != kOk) return std::nullopt;
  Bytes plain;
  if (DecryptSignData(data, keys, plain) != kOk) return std::nullopt;
  return plain;
}

// A container names its own time, pad and machine; what it names replaces
// the texts of the signature table.
void TakeContainerTexts(ByteSpan plain, SignatureInfo& info, int& modelNumber) {
  if (auto v = FindKeyValue(plain, "<TIMESTAMP", '>', '<')) info.timestamp = *v;
  // Only a tag that is present overwrites a value. A container that names no pad model leaves
  // modelNumber as an earlier container set it.
  if (auto v = FindKeyValue(plain, "<PADMODELNUMBER", '>', '<')) modelNumber = LeadingInt(*v);
  if (auto v = FindKeyValue(plain, "<PADSERIALNUMBER", '>', '<')) info.padId = *v;
  if (auto v = FindKeyValue(plain, "<MACHINE", '>', '<')) info.pc = *v;
}

}  // namespace

TiffSignatureCount CountTiffSignatures(TiffSeal* seal, const GlobalBlock& tiff, int pageCount) {
  TiffSignatureCount result;
  // Each failure returns a fresh result, so pages counted before the failure are dropped together
  // with their per-page list.
  if (tiff.empty()) return {-1, false, {}};
  if (seal == nullptr) return {-2, false, {}};
  for (int page = 1; page <= pageCount; ++page) {
    std::int32_t count = 0;
    if (!Succeeded(seal->SelectPage(page)) || !Succeeded(seal->GetSignatureCount(tiff, count)))
      return {-4, false, {}};
    // A negative count from the component counts as none, and more than kMaxSignaturesPerPage are
    // cut. Locate never reaches the ones that were cut.
    int usable = std::clamp(count, 0, kMaxSignaturesPerPage);
    for (int index = 0; index < usable; ++index) {
      Bytes data;
      std::string identity, timeText;
      std::optional<std::int32_t> status;
      // Each signature's data is fetched here only to learn whether it is encrypted.
      if (!Succeeded(seal->GetSignatureData(tiff, data, identity, timeText, status, index)))
        return {-5, false, {}};
      if (status == kEncryptedContainerStatus || IsEncryptedRecord(data))
        result.anyEncrypted = true;
    }
    result.count += usable;
    result.perPage.push_back(usable);
  }
  return result;
}

TiffSignatureRead ReadTiffSignature(TiffSeal& seal, const GlobalBlock& tiff,
                                    const TiffSignatureCount& counted, int ordinal, CommandKeys& keys,
                                    int& modelNumber) {
  TiffSignatureRead read;
  // Set before any read, so even an unreadable result carries the version.
  read.info.version = kTiffVersionText;
  Located at = Locate(counted, ordinal);

  Bytes data;
  std::string identity, timeText;
  std::optional<std::int32_t> status;
  MarkRect rect;
  // placeKnown stays false unless the page, the rectangle and the data are all read.
  if (at.index < 0 || !Succeeded(seal.SelectPage(at.page)) ||
      !Succeeded(seal.GetSignatureRect(tiff, at.index, rect)) ||
      !Succeeded(seal.GetSignatureData(tiff, data, identity, timeText, status, at.index)))
    return read;
  read.placeKnown = true;
  read.place = {at.page, rect};

  TiffInfo texts = ParseTiffInfo(identity, timeText);
  read.info.user = texts.user;
  read.info.pc = texts.pc;
  read.info.padId = texts.padId;
  read.info.timestamp = texts.timestamp;

  // The container status is tested before the record flag, so it decides when both apply. An empty
  // SIGN_DATA part still ends as Ok.
  if (status == kEncryptedContainerStatus) {
    auto plain = DecryptContainer(data, keys);
    if (!plain) {
      read.result = TiffReadResult::DecryptionFailed;
      return read;
    }
    read.record = SignDataPart(*plain);
    TakeContainerTexts(*plain, read.info, modelNumber);
    read.info.padType = PadTypeName(modelNumber);
    // The decrypted plain text is wiped once the record and the texts have been copied out of it.
    SecureWipe(*plain);
  } else if (IsEncryptedRecord(data)) {
    read.record = DecryptRecordPayload(data, keys);
    if (read.record.empty()) {
      read.result = TiffReadResult::DecryptionFailed;
      return read;
    }
    // A rebuilt record names its pad by its own hardware type.
    read.info.padType = PadTypeName(ParseRecordHeader(read.record)->hwType);
  } else {
    // Empty plain data leaves the result Unreadable, even though placeKnown is already true.
    if (data.empty()) return read;
    read.info.padType = texts.modelName;
    read.record = std::move(data);
  }
  read.result = TiffReadResult::Ok;
  return read;
}

}  // namespace kv

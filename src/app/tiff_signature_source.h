#pragma once
// Signatures of the TIFF component, page by page: counting them, finding the
// n-th, and turning its data into a record and display texts (decrypting it
// with the operator's key where it is encrypted). Shared by the show and the
// export commands.
#include <string>
#include <vector>

#include "base/bytes.h"
#include "biometric/signature_info.h"
#include "components/field_mark.h"
#include "components/global_block.h"
#include "components/tiff_seal.h"
#include "crypto/command_keys.h"

namespace kv {

// Signatures read per page; further ones on a page are not reached.
inline constexpr int kMaxSignaturesPerPage = 10;
inline constexpr const char* kTiffVersionText = "tiffseal 7.0";

struct TiffSignatureCount {
  // Signatures on pages 1 to the page count (at most kMaxSignaturesPerPage
  // each); -1 without a TIFF, -2 without the component, -4 or -5 when a
  // component call fails.
  int count = 0;
  bool anyEncrypted = false;  // an encrypted record or container was seen
  std::vector<int> perPage;   // the signatures counted on each page, from page 1
};

TiffSignatureCount CountTiffSignatures(TiffSeal* seal, const GlobalBlock& tiff, int pageCount);

enum class TiffReadResult { Ok, Unreadable, DecryptionFailed };

struct TiffSignatureRead {
  TiffReadResult result = TiffReadResult::Unreadable;
  bool placeKnown = false;
  FieldMark place;     // page and rectangle in pixels, when placeKnown
  SignatureInfo info;  // version "tiffseal 7.0" and what the signature tells
  Bytes record;
};

// The `ordinal`-th (from 1) signature as `counted` found them page by page.
// A signature with the status of an encrypted container, or whose record has
// FLAG_ENCRYPTED, is decrypted with the command's key; any other is
// taken as it stands. `modelNumber` carries the last pad model number a
// container named from one signature to the next.
TiffSignatureRead ReadTiffSignature(TiffSeal& seal, const GlobalBlock& tiff,
                                    const TiffSignatureCount& counted, int ordinal, CommandKeys& keys,
                                    int& modelNumber);

}  // namespace kv

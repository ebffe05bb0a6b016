#pragma once
// The values read from one signature dictionary, and the two readers: one for
// showing and exporting the biometric data, one for the integrity check.
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "base/status.h"

namespace kv {

struct SignatureFieldRecord {
  std::int32_t leadingValue = 0;  // the callers' own; the readers leave it alone
  std::string ByteRange;
  std::string DocumentHash;  // written by the integrity verification
  std::string Filter;
  std::string SubFilter;
  std::string Name;
  std::string CipheredData;
  std::string SDVersion = "10";
  std::string SigningTime;
  std::string Location;
  std::string Reason;
  std::string XMLInfo;
  std::string Contents;
  std::int32_t trailingValue = 0;  // the callers' own; the readers leave it alone
};

// Empties every text and sets SDVersion to "10".
void ClearRecord(SignatureFieldRecord& record);

// Fills `record` from the dictionary text and decodes its biometric data
// (Base64, or hex) into `out`. kFail when `out` is null, when there is no
// biometric data of more than 10 characters (then `out` is left as it was)
// or when Base64 decoding fails.
Status ParseDisplayFields(SignatureFieldRecord& record, ByteSpan dictionary, Bytes* out);

// What the integrity check's lookups yield beyond the record's texts.
struct IntegrityLookup {
  bool read = false;            // false: there were no dictionary bytes to read
  bool certsizeFound = false;   // "/Certsize " had a value
  bool certFound = false;       // "/Cert " was there to copy from
  std::int32_t certsizeCount = 0;  // stated count, less 2 once "/Cert " was copied
  // The signer certificate as hex text: certsizeCount bytes when positive.
  // Without "/Cert " these are NUL bytes. Both are cut to the bytes the
  // dictionary holds, whatever count it states.
  Bytes certificateHex;
};

// The lookups of the integrity check: fills `record` (after clearing it) and
// reads the signer certificate. The verification itself lives elsewhere.
IntegrityLookup ReadIntegrityValues(SignatureFieldRecord& record, ByteSpan dictionary);

}  // namespace kv

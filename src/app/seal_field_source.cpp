/*
 * Counts and reads seal fields whose stored record carries FLAG_ENCRYPTED, asking the PdfSeal2
 * component field by field up to kMaxSealFields. ReadEncryptedSealField walks with a caller-held
 * SealFieldCursor, so consecutive ordinals carry on where the previous call stopped. It hands the
 * matching record to DecryptRecordPayload, which rebuilds it as the header followed by the plain
 * payload.
 */
#include "app/seal_field_source.h"

#include <algorithm>

#include "biometric/biometric_record.h"
#include "crypto/decrypt_rsa.h"

namespace kv {
namespace {

bool HasEncryptedRecord(ByteSpan record) {
  auto header = ParseRecordHeader(record);
  // A record whose header does not parse counts as not encrypted.
  return header && (header->flags & FLAG_ENCRYPTED) != 0;
}

}  // namespace

std::optional<int> CountEncryptedSealFields(PdfSeal2* seal, const std::string& path,
                                            const Messenger& messenger) {
  if (seal == nullptr) return std::nullopt;
  std::int32_t fields = 0;
  if (!Succeeded(seal->GetFieldCount(path, fields))) return std::nullopt;
  if (fields > kMaxSealFields) {
    messenger.Tell(MessageId::TooManySignatureFields, BoxIcon::Exclamation, {fields, kMaxSealFields});
    fields = kMaxSealFields;
  }
  int count = 0;
  for (std::int32_t index = 0; index < fields; ++index) {
    Bytes record;
    std::int32_t size = -1;
    if (!Succeeded(seal->GetFieldData(path, index, record, size))) return std::nullopt;
    if (HasEncryptedRecord(record)) ++count;
  }
  return count;
}

Bytes DecryptRecordPayload(ByteSpan record, CommandKeys& keys) {
  if (record.size() < kRecordHeaderSize) return {};
  if (keys.LoadKeyFile() != kOk) return {};
  Bytes plain;
  if (DecryptSignData(record.subspan(kRecordHeaderSize), keys, plain) != kOk) return {};
  Bytes rebuilt(record.begin(), record.begin() + kRecordHeaderSize);
  std::uint8_t* flags = rebuilt.data() + record_offset::kFlags;
  // Only the encrypted bit is cleared in the copied header; every other flag keeps its value.
  WriteU16(flags, static_cast<std::uint16_t>(ReadU16(flags) & ~FLAG_ENCRYPTED));
  rebuilt.insert(rebuilt.end(), plain.begin(), plain.end());
  // The intermediate plaintext buffer is wiped once its bytes have been copied into the rebuilt
  // record.
  SecureWipe(plain);
  return rebuilt;
}

SealFieldSignature ReadEncryptedSealField(PdfSeal2& seal, const std::string& path, int ordinal,
                                          CommandKeys& keys, SealFieldCursor& cursor) {
  SealFieldSignature result;
  if (cursor.fields < 0) {
    if (!Succeeded(seal.GetFieldCount(path, cursor.fields))) {
      cursor.fields = -1;
      result.queryFailed = true;
      return result;
    }
    cursor.fields = std::min(cursor.fields, kMaxSealFields);
  }
  // An ordinal at or below those already seen restarts the walk from index 0 and keeps the cached
  // count; for example, after ordinal 3 was found, asking for 2 rescans from the first field.
  if (ordinal <= cursor.seen) cursor = SealFieldCursor{cursor.fields, 0, 0};
  Bytes stored;
  while (cursor.nextIndex < cursor.fields && !result.found) {
    FieldMark place;
    if (!Succeeded(seal.GetFieldDataAndPlace(path, cursor.nextIndex, stored, place))) {
      result.queryFailed = true;
      return result;
    }
    ++cursor.nextIndex;
    if (HasEncryptedRecord(stored) && ++cursor.seen == ordinal) {
      result.found = true;
      result.place = place;
    }
  }
  if (!result.found) return result;
  // A found field passed HasEncryptedRecord, so its header parsed and the dereference is reached
  // only after a match.
  result.hwType = ParseRecordHeader(stored)->hwType;
  result.record = DecryptRecordPayload(stored, keys);
  return result;
}

}  // namespace kv

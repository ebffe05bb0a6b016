#include "export/signature_files.h"

#include <cstdio>

#include "base/input_file.h"
#include "base/staged_file.h"
#include "biometric/point_decoder.h"

namespace kv {
namespace {

int StoreFailed(const Messenger& messenger) {
  messenger.Tell(MessageId::SignDataNotStored, BoxIcon::Exclamation, {}, false);
  return -3;
}

// Puts `bytes` at `path`, whole or not at all, readable by the owner only:
// the files hold a person's handwriting. What already stands at `path` is
// never replaced; a file there with the same bytes counts as written.
int StoreExportFile(const std::string& path, ByteSpan bytes, const Messenger& messenger) {
  std::optional<StagedFile> file = StagedFile::Create(path, StagedFile::Access::OwnerOnly);
  if (!file) return StoreFailed(messenger);
  file->Write(bytes);
  StagedFile::Placed placed = file->Place(false);
  if (placed == StagedFile::Placed::Ok) return 0;
  if (placed == StagedFile::Placed::Exists && FileHolds(path, bytes)) return 0;
  return StoreFailed(messenger);
}

}  // namespace

int WriteSdbFile(const std::string& path, ByteSpan record, const Messenger& messenger) {
  if (record.empty()) return -1;
  return StoreExportFile(path, record, messenger);
}

std::string CsvLines(ByteSpan record, FormatCiphers* ciphers) {
  DecodedRecord decoded = DecodeRecord(record, ciphers);
  if (decoded.status != kOk) return {};
  const CRawData& data = decoded.data;
  std::string text;
  std::uint32_t firstTime = 0;
  for (std::size_t k = 0; k < data.UsablePoints(); ++k) {
    std::int32_t x = 0, y = 0, p = 0;
    std::uint32_t t = 0;
    data.GetPoint(k, &x, &y, &p, &t);  // the first point reports pressure 0
    if (k == 0) firstTime = t;
    char line[64];
    int n = std::snprintf(line, sizeof line, "%d,%d,%d,%ld\n", x, y, p,
                          static_cast<long>(static_cast<std::int32_t>(t - firstTime)));
    text.append(line, static_cast<std::size_t>(n));
  }
  return text;
}

int WriteCsvFile(const std::string& path, ByteSpan record, const Messenger& messenger,
                 FormatCiphers* ciphers) {
  if (record.empty()) return -1;
  return StoreExportFile(path, AsBytes(CsvLines(record, ciphers)), messenger);
}

}  // namespace kv

#include "export/signature_files.h"

#include <cstdio>

#include "base/input_file.h"
#include "base/staged_file.h"
#include "biometric/point_decoder.h"

namespace kv {
namespace {

FileWriteResult Result(const std::string& path, FileWriteResult::Outcome outcome,
                       FileWriteResult::Reason reason = FileWriteResult::Reason::None) {
  return FileWriteResult{outcome, reason, path};
}

// Puts `bytes` at `path`, whole or not at all, readable by the owner only:
// the files hold a person's handwriting. What already stands at `path` is
// never replaced; a file there with the same bytes counts as in place.
FileWriteResult StoreExportFile(const std::string& path, ByteSpan bytes) {
  using Outcome = FileWriteResult::Outcome;
  using Reason = FileWriteResult::Reason;
  std::optional<StagedFile> file = StagedFile::Create(path, StagedFile::Access::OwnerOnly);
  if (!file) return Result(path, Outcome::Failed, Reason::CannotCreate);
  file->Write(bytes);
  switch (file->Place(false)) {
    case StagedFile::Placed::Ok: return Result(path, Outcome::Written);
    case StagedFile::Placed::Exists:
      return FileHolds(path, bytes) ? Result(path, Outcome::SameFileThere)
                                    : Result(path, Outcome::Failed, Reason::PathTaken);
    case StagedFile::Placed::Failed: break;
  }
  return Result(path, Outcome::Failed, Reason::CannotWrite);
}

}  // namespace

FileWriteResult WriteSdbFile(const std::string& path, ByteSpan record) {
  if (record.empty()) return Result(path, FileWriteResult::Outcome::NoRecord);
  return StoreExportFile(path, record);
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

FileWriteResult WriteCsvFile(const std::string& path, ByteSpan record, FormatCiphers* ciphers) {
  if (record.empty()) return Result(path, FileWriteResult::Outcome::NoRecord);
  return StoreExportFile(path, AsBytes(CsvLines(record, ciphers)));
}

}  // namespace kv

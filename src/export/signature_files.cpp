#include "export/signature_files.h"

#include <cstdio>

#include "base/output_file.h"
#include "biometric/point_decoder.h"

namespace kv {
namespace {

constexpr int kStoreFailed = 2029;

int StoreFailed(const Messenger& messenger) {
  messenger.Tell(kStoreFailed, BoxIcon::Exclamation, {}, false);
  return -3;
}

}  // namespace

int WriteSdbFile(const std::string& path, ByteSpan record, const Messenger& messenger) {
  if (record.empty()) return -1;
  OutputFile file(path, OutputFile::Mode::Replace);
  if (!file.is_open()) return StoreFailed(messenger);
  file.Write(record);
  return file.Close() ? 0 : StoreFailed(messenger);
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
  OutputFile file(path, OutputFile::Mode::Replace);
  if (!file.is_open()) return StoreFailed(messenger);
  file.Write(CsvLines(record, ciphers));
  return file.Close() ? 0 : StoreFailed(messenger);
}

}  // namespace kv

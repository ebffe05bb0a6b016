/*
 * Reads regular files, whole or in part, through ReadOnlyFile. The file's reported size is checked
 * before any buffer is sized. Every path then goes through ReadStart, which allocates once, reads
 * from offset 0 and trims the buffer to what the read returned.
 */
#include "base/input_file.h"

#include <algorithm>
#include <new>

#include "base/read_only_file.h"

namespace kv {
namespace {

std::optional<Bytes> ReadStart(const ReadOnlyFile& file, std::size_t count) {
  Bytes bytes;
  try {
    bytes.resize(count);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::int64_t got = file.ReadAt(0, bytes.data(), bytes.size());
  if (got < 0) {
    // Whatever the failed read left in the buffer is wiped before the buffer is freed.
    SecureWipe(bytes);
    return std::nullopt;
  }
  bytes.resize(static_cast<std::size_t>(got));  // shrinking keeps the buffer where it is
  return bytes;
}

}  // namespace

std::optional<Bytes> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
  if (!file || file->size() > maxBytes) return std::nullopt;
  return ReadStart(*file, static_cast<std::size_t>(file->size()));
}

std::optional<Bytes> ReadRegularFileStart(const std::string& path, std::size_t count) {
  std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
  if (!file) return std::nullopt;
  return ReadStart(*file, static_cast<std::size_t>(std::min<std::uint64_t>(count, file->size())));
}

bool FileHolds(const std::string& path, ByteSpan bytes) {
  std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
  // Comparing sizes first refuses a mismatch without reading. The size check after reading catches
  // a file that got shorter after its size was taken.
  if (!file || file->size() != bytes.size()) return false;
  std::optional<Bytes> held = ReadStart(*file, bytes.size());
  return held && held->size() == bytes.size() &&
         std::equal(held->begin(), held->end(), bytes.begin());
}

}  // namespace kv

#pragma once
// A file opened for reading, shared by every reader of one document: each
// read names its offset, so readers never disturb one another's position.
// Only regular files open, and the open never blocks (a FIFO chosen by
// mistake is refused, not waited on).
#include <cstdint>
#include <optional>
#include <string>

#include "base/bytes.h"

namespace kv {

class ReadOnlyFile {
 public:
  static std::optional<ReadOnlyFile> Open(const std::string& path);

  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  const std::string& path() const { return path_; }
  int descriptor() const { return fd_; }
  // The size when the file was opened.
  std::uint64_t size() const { return size_; }

  // Up to `size` bytes at `offset` into `out`: the count read, fewer at the
  // end of the file, -1 on an error.
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) const;

  // True while `path` still names this file with the size and modification
  // time it had when opened: neither replaced nor written since.
  bool StillAt(const std::string& path) const;

 private:
  ReadOnlyFile() = default;

  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t device_ = 0, inode_ = 0;
  std::int64_t modifiedSeconds_ = 0, modifiedNanoseconds_ = 0;
};

}  // namespace kv

#pragma once
// Files the program reads that others may have put in its way: a document,
// a key, a password file, the settings. Each is opened without blocking, so a
// FIFO or a device at the path can never stall a command, and read only when
// it is a regular file, up to a bound that the caller states.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/bytes.h"

namespace kv {

// A regular file opened for reading; closed with the object.
class RegularFile {
 public:
  // Nothing when the path cannot be opened or is not a regular file (a FIFO,
  // a device, a folder). A symbolic link is followed to what it names.
  static std::optional<RegularFile> Open(const std::string& path);
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  int fd() const { return fd_; }
  // The size when it was opened.
  std::uint64_t size() const { return size_; }

  // Reads up to `count` bytes from `offset` into `out`; fewer only at the end
  // of the file. nullopt on a read error.
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const;

 private:
  RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// The whole file, when it is a regular file of at most `maxBytes` bytes (and
// memory can be had for it). The buffer is sized once, so a secret read this
// way leaves no copy behind.
std::optional<Bytes> ReadRegularFile(const std::string& path,
                                     std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// True when `path` is a regular file that holds exactly `bytes`.
bool FileHolds(const std::string& path, ByteSpan bytes);

// The first `count` bytes of a regular file (fewer when it is shorter).
std::optional<Bytes> ReadRegularFileStart(const std::string& path, std::size_t count);

}  // namespace kv

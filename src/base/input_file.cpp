#include "base/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

namespace kv {

std::optional<RegularFile> RegularFile::Open(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    ::close(fd);
    return std::nullopt;
  }
  // Regular files never block; reads are plain from here on.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return RegularFile(fd, static_cast<std::uint64_t>(info.st_size));
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::size_t> RegularFile::ReadAt(std::uint64_t offset, std::uint8_t* out,
                                               std::size_t count) const {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

namespace {

std::optional<Bytes> ReadStart(const RegularFile& file, std::size_t count) {
  Bytes bytes;
  try {
    bytes.resize(count);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::optional<std::size_t> got = file.ReadAt(0, bytes.data(), bytes.size());
  if (!got) {
    SecureWipe(bytes);
    return std::nullopt;
  }
  bytes.resize(*got);  // shrinking keeps the buffer where it is
  return bytes;
}

}  // namespace

std::optional<Bytes> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  std::optional<RegularFile> file = RegularFile::Open(path);
  if (!file || file->size() > maxBytes) return std::nullopt;
  return ReadStart(*file, static_cast<std::size_t>(file->size()));
}

std::optional<Bytes> ReadRegularFileStart(const std::string& path, std::size_t count) {
  std::optional<RegularFile> file = RegularFile::Open(path);
  if (!file) return std::nullopt;
  return ReadStart(*file, static_cast<std::size_t>(std::min<std::uint64_t>(count, file->size())));
}

bool FileHolds(const std::string& path, ByteSpan bytes) {
  std::optional<RegularFile> file = RegularFile::Open(path);
  if (!file || file->size() != bytes.size()) return false;
  std::optional<Bytes> held = ReadStart(*file, bytes.size());
  return held && held->size() == bytes.size() &&
         std::equal(held->begin(), held->end(), bytes.begin());
}

}  // namespace kv

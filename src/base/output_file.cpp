/*
 * Writes a file through one descriptor: Write loops until all bytes are taken, retrying on EINTR
 * and turning bad on the first failure, and Close reports that state together with the close
 * result. WriteToFreeName tries numbered names under CreateNew until one is free.
 */
#include "base/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kv {

OutputFile::OutputFile(const std::string& path, Mode mode) {
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  flags |= mode == Mode::CreateNew ? O_EXCL : O_TRUNC;
  fd_ = ::open(path.c_str(), flags, 0666);
  // Only a failed open with EEXIST, which CreateNew's O_EXCL gives for a taken path, sets
  // exists().
  exists_ = fd_ < 0 && errno == EEXIST;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Write(ByteSpan bytes) {
  std::size_t done = 0;
  while (good_ && fd_ >= 0 && done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) good_ = false;
    else done += static_cast<std::size_t>(n);
  }
  return good_ && fd_ >= 0;
}

std::string WriteToFreeName(const std::string& stem, const std::string& extension, ByteSpan bytes) {
  // Enough for any folder a person keeps; beyond it something is wrong.
  constexpr int kMostTries = 1000;
  for (int n = 1; n <= kMostTries; ++n) {
    std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    OutputFile file(path, OutputFile::Mode::CreateNew);
    if (file.exists()) continue;
    if (!file.is_open()) return {};
    if (file.Write(bytes) && file.Close()) return path;
    ::unlink(path.c_str());
    return {};
  }
  return {};
}

bool OutputFile::Close() {
  if (fd_ < 0) return false;
  int fd = fd_;
  // fd_ is cleared before the close, so neither a second Close nor the destructor closes the
  // descriptor again.
  fd_ = -1;
  bool closed = ::close(fd) == 0;
  return good_ && closed;
}

}  // namespace kv

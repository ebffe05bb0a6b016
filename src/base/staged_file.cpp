#include "base/staged_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "base/output_file.h"

namespace kv {
namespace {

// Tries before giving up on finding a free temporary name.
constexpr int kNameAttempts = 16;
// A temporary file is named ".kv-" + kSuffixLength random characters + ".tmp".
constexpr std::string_view kTemporaryInfix = ".kv-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kSuffixLength = 12;

std::string RandomSuffix() {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device random;
  std::string suffix;
  for (std::size_t i = 0; i < kSuffixLength; ++i) suffix += kDigits[random() % (sizeof kDigits - 1)];
  return suffix;
}

// rename() that never replaces: renameat2 where the file system has it, else
// a hard link (which never replaces either) and the temporary name removed.
StagedFile::Placed RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return StagedFile::Placed::Ok;
  if (errno == EEXIST) return StagedFile::Placed::Exists;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return StagedFile::Placed::Failed;
  if (::link(from.c_str(), to.c_str()) != 0)
    return errno == EEXIST ? StagedFile::Placed::Exists : StagedFile::Placed::Failed;
  ::unlink(from.c_str());
  return StagedFile::Placed::Ok;
}

}  // namespace

bool IsStagedTemporaryName(std::string_view name) {
  return name.size() == kTemporaryInfix.size() + kSuffixLength + kTemporarySuffix.size() &&
         name.substr(0, kTemporaryInfix.size()) == kTemporaryInfix &&
         name.substr(name.size() - kTemporarySuffix.size()) == kTemporarySuffix;
}

std::optional<StagedFile> StagedFile::Create(const std::string& path, Access access) {
  std::size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string temporary = base + std::string(kTemporaryInfix) + RandomSuffix() + std::string(kTemporarySuffix);
    // O_EXCL: a fresh file or nothing; never a link, FIFO or file of another.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    // The umask may take bits away; personal data gets exactly 0600.
    if (access == Access::OwnerOnly && ::fchmod(fd, 0600) != 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return std::nullopt;
    }
    return StagedFile(fd, std::move(temporary), path);
  }
  return std::nullopt;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temporary_(std::exchange(other.temporary_, {})),
      target_(std::move(other.target_)),
      good_(other.good_) {}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool StagedFile::Write(ByteSpan bytes) {
  if (good_ && fd_ >= 0) good_ = WriteAll(fd_, bytes);
  return good_ && fd_ >= 0;
}

StagedFile::Placed StagedFile::Place(bool replace) {
  if (fd_ < 0 || temporary_.empty()) return Placed::Failed;
  bool closed = ::close(std::exchange(fd_, -1)) == 0;
  if (!good_ || !closed) {
    Discard();
    return Placed::Failed;
  }
  Placed placed = Placed::Ok;
  if (replace) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) placed = Placed::Failed;
  } else {
    placed = RenameNoReplace(temporary_, target_);
  }
  if (placed == Placed::Ok) temporary_.clear();  // the name is the file's now
  Discard();
  return placed;
}

}  // namespace kv

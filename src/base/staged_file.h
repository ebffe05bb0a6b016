#pragma once
// A file that appears under its name only whole: written under a fresh
// temporary name in the folder it is meant for, every write and the close
// checked, then renamed into place. A failure, or an object that goes away
// unplaced, removes the temporary file, so no partial file is ever left.
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace kv {

class StagedFile {
 public:
  enum class Access {
    OwnerOnly,  // 0600 whatever the umask: the file holds personal data
    Ordinary,   // 0666 less the umask, as any file the user makes
  };
  enum class Placed { Ok, Exists, Failed };

  // A new, empty temporary file in the folder of `path`, to be put at `path`
  // later; nothing when none can be made there. It never opens what stands
  // at a path already.
  static std::optional<StagedFile> Create(const std::string& path, Access access);
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  // False once any write has failed (a full disk); later writes do nothing.
  bool Write(ByteSpan bytes);
  bool Write(std::string_view text) { return Write(AsBytes(text)); }

  // Closes the file and gives it its name. Without `replace`, anything
  // already at the name (a file, a link, a FIFO) stays as it is and the
  // answer is Exists.
  Placed Place(bool replace);

  const std::string& path() const { return target_; }

 private:
  StagedFile(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}
  void Discard();

  int fd_ = -1;
  std::string temporary_;  // empty once placed or discarded
  std::string target_;
  bool good_ = true;
};

// Whether `name` (a file name, no folder) has the form of the temporary
// names StagedFile writes under: what a process killed while writing leaves.
bool IsStagedTemporaryName(std::string_view name);

}  // namespace kv

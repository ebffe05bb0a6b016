#pragma once
// A file written from the start: created new or replacing what stands at the
// path, never through a symbolic link, and closed so that a failed write or
// close is seen.
#include <string>

#include "base/bytes.h"

namespace kv {

class OutputFile {
 public:
  enum class Mode {
    Replace,    // create, or empty a regular file already there
    CreateNew,  // fail with exists() when anything is there
  };

  OutputFile(const std::string& path, Mode mode);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // CreateNew found the path taken.
  bool exists() const { return exists_; }

  // False once any write has failed; later writes do nothing.
  bool Write(ByteSpan bytes);
  bool Write(std::string_view text) { return Write(AsBytes(text)); }
  // True when every write and the close succeeded.
  bool Close();

 private:
  int fd_ = -1;
  bool exists_ = false;
  bool good_ = true;
};

// Writes `bytes` into a file made new at `stem + extension` or, when that name
// is taken (by anything, a symbolic link included), at `stem-2 + extension`,
// `stem-3 + extension` and so on. Returns the path written, or the empty text
// when no name was free or writing failed (a partial file is removed).
std::string WriteToFreeName(const std::string& stem, const std::string& extension, ByteSpan bytes);

}  // namespace kv

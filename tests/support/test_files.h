#pragma once
// Files and outside tools for tests: a temporary folder that cleans up after
// itself, whole-file reads and writes, running a fixed command line, quoting
// for the shell and hex text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace kv::test {

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// One folder for the whole test process, for tests that leave files behind
// for later ones; removed when the process ends.
const TempDir& ProcessTempDir();

void WriteFile(const std::string& path, ByteSpan bytes);
inline void WriteFile(const std::string& path, std::string_view text) { WriteFile(path, AsBytes(text)); }
// The whole file; empty when it cannot be read.
Bytes ReadFile(const std::string& path);

// Runs `command` through the shell; returns its exit status (-1 when it died
// of a signal) and, in `output`, what it wrote to standard output. Arguments
// are the test's own fixed texts and quoted paths, never document content.
int Run(const std::string& command, std::string* output = nullptr);

// `text` as one shell word, whatever it holds (a ' included).
std::string Quote(const std::string& text);

// Two hex digits per byte, either case; a trailing odd digit is ignored.
// (Bytes to hex text: kv::ToHex in base/hex.h.)
Bytes FromHex(std::string_view hex);

}  // namespace kv::test

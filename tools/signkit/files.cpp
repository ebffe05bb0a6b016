/*
 * Writes byte buffers to files and creates output folders, reporting success as a bool.
 */
#include "files.h"

#include <filesystem>
#include <fstream>

namespace kv::signkit {

bool WriteWholeFile(const std::string& path, ByteSpan data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // Truncates any existing file; the result is the stream state after the write, so an open or
  // write failure gives false.
  return static_cast<bool>(f);
}

bool MakeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Success is judged by the result rather than by `ec`, so a folder that already existed counts
  // as made.
  return std::filesystem::is_directory(path, ec);
}

}  // namespace kv::signkit

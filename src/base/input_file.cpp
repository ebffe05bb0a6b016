#include "base/input_file.h"

#include <filesystem>
#include <fstream>
#include <new>

namespace kv {

std::optional<Bytes> ReadRegularFile(const std::string& path, std::uint64_t maxSize) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uint64_t>(size) > maxSize) return std::nullopt;
  in.seekg(0);
  try {
    Bytes bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace kv

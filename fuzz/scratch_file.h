#pragma once
// The program opens documents by path: each fuzzing process writes its input
// to a scratch file of its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kv::fuzz {

// Writes the input to /tmp/kv-fuzz-<name>-<pid><extension>; its path, or the
// empty text when it cannot be written.
inline std::string WriteScratch(const char* name, const char* extension, const std::uint8_t* data,
                                std::size_t size) {
  static const std::string path =
      std::string("/tmp/kv-fuzz-") + name + "-" + std::to_string(::getpid()) + extension;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return {};
  bool written = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return {};
  return path;
}

}  // namespace kv::fuzz

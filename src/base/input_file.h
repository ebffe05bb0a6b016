#pragma once
// Reading a whole file that the user named. Only regular files: a FIFO or a
// device could block for ever or never end.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/bytes.h"

namespace kv {

// The file's bytes; nullopt when it is no regular file, cannot be read or is
// larger than `maxSize`.
std::optional<Bytes> ReadRegularFile(const std::string& path,
                                     std::uint64_t maxSize = std::numeric_limits<std::uint64_t>::max());

}  // namespace kv

#pragma once
// Files the program reads whole that others may have put in its way: a key,
// a password file, the settings, a document's first bytes. They are opened
// as ReadOnlyFile opens them (without blocking, regular files only), and read
// up to a bound that the caller states.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/bytes.h"

namespace kv {

// The whole file, when it is a regular file of at most `maxBytes` bytes (and
// memory can be had for it). The buffer is sized once, so a secret read this
// way leaves no copy behind.
std::optional<Bytes> ReadRegularFile(const std::string& path,
                                     std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// True when `path` is a regular file that holds exactly `bytes`.
bool FileHolds(const std::string& path, ByteSpan bytes);

// The first `count` bytes of a regular file (fewer when it is shorter).
std::optional<Bytes> ReadRegularFileStart(const std::string& path, std::size_t count);

}  // namespace kv

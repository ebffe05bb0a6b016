#pragma once
// The lengths below which a remembered path or password counts as none: what
// an empty or cleared setting leaves behind, never a file or a secret chosen.
// Lengths count characters, not bytes.
#include <cstddef>
#include <string_view>

#include "base/utf.h"

namespace kv {

// The shortest path that names a file, such as "C:\a".
inline constexpr std::size_t kShortestFilePath = 4;
// The shortest remembered password kept at start-up.
inline constexpr std::size_t kShortestPassword = 2;

inline bool NamesAFile(std::string_view path) { return CharacterCount(path) >= kShortestFilePath; }

}  // namespace kv

#pragma once
// Status codes at component boundaries: 0 success, E_FAIL generic failure,
// small negative codes where a component defines its own.
#include <cstdint>

namespace kv {

using Status = std::int32_t;

inline constexpr Status kOk = 0;
inline constexpr Status kFail = static_cast<Status>(0x80004005u);  // E_FAIL

inline bool Succeeded(Status s) { return s >= 0; }

}  // namespace kv

#pragma once
// Status codes the outside components answer with besides kOk and kFail.
#include "base/status.h"

namespace kv {

inline constexpr Status kInvalidArg = static_cast<Status>(0x80070057u);  // E_INVALIDARG
inline constexpr Status kNotImplemented = static_cast<Status>(0x80004001u);  // E_NOTIMPL
// The caller's progress answered to stop: the work was left undone.
inline constexpr Status kOperationCancelled = static_cast<Status>(0x800704C7u);  // HRESULT of ERROR_CANCELLED

}  // namespace kv

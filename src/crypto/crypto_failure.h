#pragma once
// A step that a crypto library refused, handed back as data: which step, and
// the library's own error code and reason. The caller decides how to word it
// and in which language.
#include <functional>
#include <string>

namespace kv {

struct CryptoFailure {
  std::string step;               // the operation that failed, e.g. "CryptDecodeObjectEx"
  unsigned long libraryCode = 0;  // the library's error code
  std::string libraryText;        // the library's reason; empty when it gives none

  bool operator==(const CryptoFailure&) const = default;
};

// Where a verifier hands each failure as it happens; may be empty.
using CryptoFailureSink = std::function<void(const CryptoFailure&)>;

}  // namespace kv

#pragma once
// What a command works on, fixed as it starts: the document, the key the
// operator chose with its password, and the viewing options. The session
// keeps the window's state; a command reads its own request, so the window
// may go on changing its state while a command runs on another thread.
#include <string>

#include "base/bytes.h"
#include "base/utf.h"

namespace kv {

struct CommandKey {
  std::string path;
  std::string password;

  CommandKey() = default;
  CommandKey(const std::string& keyPath, const std::string& keyPassword)
      : path(keyPath), password(keyPassword) {}
  // Copied, never moved: a moved-from short password would stay behind in
  // its small-string buffer, a copy is wiped with its owner.
  CommandKey(const CommandKey&) = default;
  CommandKey& operator=(const CommandKey& other) {
    if (this != &other) {
      SecureWipe(password);
      path = other.path;
      password = other.password;
    }
    return *this;
  }
  ~CommandKey() { SecureWipe(password); }

  // A path of 3 characters or fewer is no key at all.
  bool Chosen() const { return CharacterCount(path) > 3; }
};

struct CommandRequest {
  std::string documentPath;
  CommandKey key;
  bool showStats = false;  // the viewing dialog's point statistics
};

}  // namespace kv

#pragma once
// What a command works on, fixed as it starts: the document, the key the
// operator chose with its password, and the viewing options. The session
// keeps the window's state; a command reads its own request, so the window
// may go on changing its state while a command runs on another thread.
#include <string>
#include <utility>

#include "app/path_lengths.h"
#include "base/secret.h"

namespace kv {

struct CommandKey {
  std::string path;
  SecretText password;

  CommandKey() = default;
  CommandKey(std::string keyPath, SecretText keyPassword)
      : path(std::move(keyPath)), password(std::move(keyPassword)) {}
  // A request is copied when a command adds the key the dialog gave; the
  // copy holds its own secret, wiped with it.
  CommandKey(const CommandKey& other) : path(other.path), password(other.password.Copy()) {}
  CommandKey& operator=(const CommandKey& other) {
    if (this != &other) {
      path = other.path;
      password = other.password.Copy();
    }
    return *this;
  }
  CommandKey(CommandKey&&) noexcept = default;
  CommandKey& operator=(CommandKey&&) noexcept = default;

  bool Chosen() const { return NamesAFile(path); }
};

struct CommandRequest {
  std::string documentPath;
  CommandKey key;
  bool showStats = false;  // the viewing dialog's point statistics
};

}  // namespace kv

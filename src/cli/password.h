#pragma once
// Where the tool gets a key's password: never from its own command line.
#include <optional>
#include <string>

#include "base/secret.h"

namespace kv::cli {

// The first line of the file, without its line end. nullopt when the file
// cannot be read; only the first 64 KiB are looked at.
std::optional<SecretText> ReadPasswordFile(const std::string& path);

// Asks on standard error and reads a line from standard input with the echo
// off; nullopt when standard input is no terminal.
std::optional<SecretText> PromptPassword(const std::string& prompt);

}  // namespace kv::cli

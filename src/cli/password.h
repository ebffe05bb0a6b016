#pragma once
// Where the tool gets a key's password: never from its own command line.
#include <optional>
#include <string>

namespace kv::cli {

// The first line of the file, without its line end. nullopt when the file
// cannot be read; only the first 64 KiB are looked at.
std::optional<std::string> ReadPasswordFile(const std::string& path);

// Asks on standard error and reads a line from standard input with the echo
// off; nullopt when standard input is no terminal.
std::optional<std::string> PromptPassword(const std::string& prompt);

}  // namespace kv::cli

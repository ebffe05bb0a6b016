#pragma once
// Names of the export files: built from the document's file name and from
// field names that the document supplies.
#include <string>
#include <string_view>

namespace kv {

// Replaces each of \ / : * ? " < > | by an underscore, and NUL too, which
// would cut the name short where the system reads it.
void SanitizeFileName(std::string& name);

// The part of `path` after its last '/'; the whole path without one.
std::string DocumentName(const std::string& path);

// The first `count` characters of UTF-8 text; a character is never split.
std::string FirstCharacters(std::string_view text, std::size_t count);

// Field names contribute at most this many characters.
inline constexpr std::size_t kMaxFieldNameCharacters = 64;

// The usual limit of a file name, in bytes, where the folder does not say.
inline constexpr std::size_t kDefaultFileNameBytes = 255;
// ".sdb" and ".csv" alike.
inline constexpr std::size_t kExportExtensionBytes = 4;

// The longest file name, in bytes, that the file system of `folder` takes.
std::size_t FileNameLimit(const std::string& folder);

// The first characters of UTF-8 text that fit in `bytes` bytes.
std::string FirstBytes(std::string_view text, std::size_t bytes);

// folder/documentName_NNN (no extension), or folder/documentName_field_NNN
// when `fieldName` is not empty: cut to 64 characters and sanitised. NNN has
// at least three digits. Bytes of the document name that are not UTF-8
// become U+FFFD, so the name can be told as it was written. The name before
// "_NNN" is cut, on a character boundary, so that with its extension it
// stays within `nameLimit` bytes.
std::string ExportBaseName(const std::string& folder, const std::string& documentName,
                           const std::string& fieldName, int number,
                           std::size_t nameLimit = kDefaultFileNameBytes);

}  // namespace kv

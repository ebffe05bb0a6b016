#pragma once
// Byte-level reading of a signature dictionary's text. No PDF parsing: a key
// is matched byte for byte and its value read between two delimiter bytes.
// The text may hold any byte, NUL included; nothing is unescaped here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace kv {

// Finds the first occurrence of `key` and reads the value behind it: the
// opening byte must stand within the first 4 bytes after the key; the value
// ends at the first closing byte of the rest (searched from the key's end, not
// from the opening byte), or at the second of two closing bytes in a row. A
// closing byte before the opening one ends nothing: the value then runs to the
// end of the buffer. The value also ends at its first NUL. Only the first
// occurrence of the key counts.
std::optional<std::string> FindKeyValue(ByteSpan buffer, std::string_view key,
                                        std::uint8_t open, std::uint8_t close);

// The same with a caller-owned output: `out` must hold at least `length` bytes.
// Its first `length` bytes are zeroed (unless `length` < 1), then a found value
// is written with its terminating NUL, which always fits.
bool FindKeyValue(const std::uint8_t* buffer, std::int32_t length, const char* key,
                  std::uint8_t open, std::uint8_t close, std::uint8_t* out);

// Copies the value behind the first "/Cert ": `count` - 2 bytes starting one
// byte after the key (that byte is the opening delimiter). The count comes from
// the document and is not trusted: the copy keeps to the bytes the buffer holds.
// nullopt when `count` is 0, the buffer is empty or "/Cert " is absent.
std::optional<Bytes> ReadCertBlock(ByteSpan buffer, std::int32_t count);

// The same with a caller-owned output of at least `length` bytes (zeroed first).
// On success `count` becomes the number of bytes copied: the stated count less
// 2, cut to what the buffer holds, never below 0.
bool ReadCertBlock(const std::uint8_t* buffer, std::int32_t length, std::uint8_t* out,
                   std::int32_t& count);

}  // namespace kv

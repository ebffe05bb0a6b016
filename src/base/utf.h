#pragma once
// Conversions between UTF-8 (how we print and store text) and UTF-16 (how
// documents and the signing components hand over text).
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The one decoder of UTF-8 and of UTF-16 that every text walk uses, and
// their encoders.

// Appends one code point (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Appends one code point (at most U+10FFFF) in UTF-16, as a surrogate pair
// beyond U+FFFF.
void AppendUtf16(std::u16string& out, char32_t c);

// Lone surrogates become U+FFFD, so any UTF-16 text prints.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-16 bytes in either byte order; an odd last byte is dropped.
std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian);

// Decodes the character that starts at text[at] into `c`, strictly as below;
// returns its length in bytes, or 0 when no valid character starts there.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& c);

// Decodes the character that starts at text[at] into `c`: a unit, or a high
// surrogate with its low one; returns the units used, or 0 for a surrogate
// without its partner.
std::size_t DecodeUtf16(std::u16string_view text, std::size_t at, char32_t& c);

// A byte that continues a character rather than starting one.
inline bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Characters in UTF-8 text: the bytes that do not continue a character.
std::size_t CharacterCount(std::string_view utf8);

// Strict decoding: overlong forms, surrogates and values above U+10FFFF are
// invalid and give nullopt.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// The text with every byte that does not start a valid character (as
// DecodeUtf8 decides) replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

// Each byte is the code point of the same value.
std::u16string Latin1ToUtf16(std::string_view text);

}  // namespace kv

#pragma once
// Texts of a signature dictionary (field names, Name, Reason) may be PDF text
// strings written as hex behind a byte-order mark.
#include <string>
#include <string_view>

namespace kv {

// "FFFE" + hex: UTF-16 little-endian; "FEFF" + hex: big-endian (the mark in
// any case when the whole text is hex digits); anything else is 8-bit text:
// UTF-8 when it is valid UTF-8, else Latin-1. A trailing odd byte is dropped;
// surrogates are passed through as they are.
std::u16string DecodePdfTextString(std::string_view text);

}  // namespace kv

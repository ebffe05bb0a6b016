#pragma once
// The text of a signature dictionary in an encrypted PDF. Its source bytes
// hold every string enciphered, so the text is rebuilt from the source for
// its keys, order and plain values, and from qpdf's decrypted objects for the
// values that are or hold strings.
#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/pdf_source_text.h"

namespace kv {

// "<<\n/Key value\n...>>" as DictionaryLines writes it from the dictionary's
// `entries` in `text`. Strings, arrays and dictionaries take qpdf's unparsed
// form of the decrypted value; numbers, names, booleans and references stay
// as written.
std::optional<std::string> DecryptedDictionaryLines(std::string_view text,
                                                    const std::vector<DictEntry>& entries,
                                                    QPDFObjectHandle decrypted);

}  // namespace kv

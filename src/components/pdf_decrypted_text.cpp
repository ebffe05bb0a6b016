/*
 * Rebuilds a signature dictionary's text in an encrypted PDF by walking its source entries in
 * order. Each key and each plain value is copied verbatim, and a value that may hold strings is
 * replaced by qpdf's unparsed form of the same key in the decrypted object.
 */
#include "components/pdf_decrypted_text.h"

#include <qpdf/QPDFObjectHandle.hh>

namespace kv {
namespace {

// Values whose source text may hold enciphered strings.
bool MayHoldStrings(std::string_view value) {
  // A leading '<' also matches "<<", so a nested dictionary takes qpdf's form too, which covers
  // strings written inside it.
  return !value.empty() && (value.front() == '(' || value.front() == '<' || value.front() == '[');
}

}  // namespace

std::optional<std::string> DecryptedDictionaryLines(std::string_view text,
                                                    const std::vector<DictEntry>& entries,
                                                    QPDFObjectHandle decrypted) {
  try {
    if (!decrypted.isDictionary()) return std::nullopt;
    std::string out = "<<\n";
    for (const DictEntry& entry : entries) {
      std::string_view value = entry.value.In(text);
      out.append(entry.key.In(text));
      out += ' ';
      if (MayHoldStrings(value)) {
        // The key is looked up decoded, so a name written with #xx escapes still finds its entry
        // in the decrypted dictionary.
        out += decrypted.getKey(DecodeName(entry.key.In(text))).unparse();
      } else {
        out.append(value);
      }
      out += '\n';
    }
    return out + ">>";
  } catch (const std::exception&) {  // qpdf's, on a damaged object
    return std::nullopt;
  }
}

}  // namespace kv

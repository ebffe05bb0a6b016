#pragma once
// A small tokenizer over PDF source text. It finds where values stand in the
// bytes of a file or of a decompressed object stream, so that a signature
// dictionary can be handed on exactly as it was written: qpdf's object model
// would re-serialise strings and lose the writer's spelling.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last byte
  std::string_view In(std::string_view text) const { return text.substr(begin, end - begin); }
};

// Position of the first byte at or after `pos` that is neither white space nor
// part of a comment; text.size() when there is none.
std::size_t SkipBlanks(std::string_view text, std::size_t pos);

// The one value that starts at the first non-blank byte at or after `pos`:
// a number, keyword, name, string, array or dictionary. `N G R` counts as one
// value. Nothing when the text there is not a complete value.
std::optional<TextSpan> ValueSpan(std::string_view text, std::size_t pos);

struct DictEntry {
  TextSpan key;    // the name token, as written
  TextSpan value;  // the value, as written
};

// ValueSpan that, when the value is a dictionary, also gives its top-level
// entries (as DictionaryEntries does) from the same pass over the text.
std::optional<TextSpan> ValueSpan(std::string_view text, std::size_t pos, std::vector<DictEntry>* entries);

// The top-level entries of the dictionary that `dict` spans, in source order.
std::optional<std::vector<DictEntry>> DictionaryEntries(std::string_view text, TextSpan dict);

// The elements of the array that `array` spans.
std::optional<std::vector<TextSpan>> ArrayElements(std::string_view text, TextSpan array);

// A name token with its slash and #xx escapes resolved: "/A#42" gives "/AB".
std::string DecodeName(std::string_view token);

// Where the value of the indirect object `num gen obj` that starts at
// `offset` begins; nothing when the header there names another object.
std::optional<std::size_t> ObjectBodyStart(std::string_view text, std::size_t offset, int num,
                                           int gen);

// The dictionary rebuilt with one entry a line: "<<\n/Key value\n...>>".
std::optional<std::string> DictionaryLines(std::string_view text, TextSpan dict);
// The same from entries already found.
std::string DictionaryLines(std::string_view text, const std::vector<DictEntry>& entries);

}  // namespace kv

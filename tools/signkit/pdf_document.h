#pragma once
// Builds a whole PDF from a description: pages, signature fields and their
// signature dictionaries, byte-range signatures as incremental updates, and
// the optional whole-document hash.
#include <string>

#include "base/bytes.h"
#include "description.h"
#include "keys.h"

namespace kv::signkit {

Bytes BuildPdf(const PdfSpec& spec, const KeyPair& pair, const FormatKeySettings& formatKeys, std::string* error);

}  // namespace kv::signkit

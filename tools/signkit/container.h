#pragma once
// The decrypted container that carries a record inside an encrypted field:
// <SIGNATURE_DATA><PADSERIALNUMBER>…<MACHINE>…<SIGN_DATA>record</SIGN_DATA>
// or with <biometric>Base64</biometric>. It always ends with the closing tag.
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"

namespace kv::signkit {

struct ContainerSpec {
  bool base64 = false;  // <biometric> instead of <SIGN_DATA>
  std::string padSerial = "0";
  std::string machine;
  // Further <TAG>value</TAG> entries after the machine (TIFF containers carry
  // TIMESTAMP and PADMODELNUMBER).
  std::vector<std::pair<std::string, std::string>> extraTags;
  // Blanks go before the record tag until the length is a multiple of this.
  std::size_t padTo = 1;
};

Bytes BuildContainer(const ContainerSpec& spec, ByteSpan record);

// Base64 in lines of 76 characters joined by `joint`.
std::string Base64Lines(ByteSpan bytes, std::string_view joint);

}  // namespace kv::signkit

/*
 * Builds the decrypted container text: the serial and machine tags, any extra tags in order, then
 * the record either raw in SIGN_DATA or as Base64 lines in biometric. The record tag is optionally
 * preceded by blanks so the total length is a multiple of padTo.
 */
#include "container.h"

#include "base/base64.h"

namespace kv::signkit {

std::string Base64Lines(ByteSpan bytes, std::string_view joint) {
  std::string flat = EncodeBase64(bytes);
  std::string out;
  // For example, 100 Base64 characters give a 76-character line, the joint, then 24 characters.
  for (std::size_t i = 0; i < flat.size(); i += 76) {
    if (i > 0) out += joint;
    out += flat.substr(i, 76);
  }
  return out;
}

Bytes BuildContainer(const ContainerSpec& spec, ByteSpan record) {
  std::string head = "<SIGNATURE_DATA><PADSERIALNUMBER>" + spec.padSerial + "</PADSERIALNUMBER><MACHINE>" +
                     spec.machine + "</MACHINE>";
  for (const auto& [tag, value] : spec.extraTags) head += "<" + tag + ">" + value + "</" + tag + ">";
  std::string body, open, close;
  if (spec.base64) {
    open = "<biometric>";
    close = "</biometric>";
    body = Base64Lines(record, "&#xD;\n");
  } else {
    open = "<SIGN_DATA>";
    close = "</SIGN_DATA>";
    body.assign(reinterpret_cast<const char*>(record.data()), record.size());
  }
  std::size_t length = head.size() + open.size() + body.size() + close.size();
  // The blanks go at the end of head, just before the record tag. For example, a length of 61 with
  // padTo 8 adds 3 blanks, giving 64.
  if (spec.padTo > 1 && length % spec.padTo != 0) head.append(spec.padTo - length % spec.padTo, ' ');
  return ToBytes(head + open + body + close);
}

}  // namespace kv::signkit

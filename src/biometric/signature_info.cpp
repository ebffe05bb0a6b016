#include "biometric/signature_info.h"

#include <pugixml.hpp>

namespace kv {
namespace {

void AppendText(const pugi::xml_node& node, std::string& out) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      out += child.value();
    else if (child.type() == pugi::node_element)
      AppendText(child, out);
  }
}

// The element's text: all text below it, without surrounding white space.
std::string ElementText(const pugi::xml_node& element) {
  std::string text;
  AppendText(element, text);
  const char* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool IsBlank(const char* text) {
  for (; *text != '\0'; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  return true;
}

// Parsed as a fragment, pugixml keeps what stands beside the root, so a text
// that is no well-formed document can be told apart: it has text at the top
// or no element at all. Several roots are left to the caller's count.
bool TopLevelIsWellFormed(const pugi::xml_document& doc) {
  int elements = 0;
  for (const pugi::xml_node& node : doc.children()) {
    if (node.type() == pugi::node_element) ++elements;
    if ((node.type() == pugi::node_pcdata && !IsBlank(node.value())) ||
        node.type() == pugi::node_cdata)
      return false;
  }
  return elements >= 1;
}

}  // namespace

Status ParseSignatureInfo(std::string_view xml, SignatureInfo& info) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(
      xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
  if (!parsed || !TopLevelIsWellFormed(doc)) return kFail;

  int roots = 0;
  pugi::xml_node root;
  for (const pugi::xml_node& node : doc.children("SIGNATURE_INFO")) {
    if (++roots == 1) root = node;
  }
  if (roots != 1) return kFail;

  struct Field {
    const char* name;
    std::string SignatureInfo::*text;
  };
  static constexpr Field kFields[] = {
      {"SIGN_TIME", &SignatureInfo::timestamp}, {"PADMODEL", &SignatureInfo::padType},
      {"VERSION", &SignatureInfo::version},     {"USERID", &SignatureInfo::user},
      {"MACHINE", &SignatureInfo::pc},          {"PADID", &SignatureInfo::padId},
  };
  for (const Field& field : kFields) {
    pugi::xml_node child = root.child(field.name);
    if (child) info.*field.text = ElementText(child);
  }
  return kOk;
}

}  // namespace kv

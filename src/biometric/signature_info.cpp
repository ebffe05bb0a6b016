#include "biometric/signature_info.h"

#include <pugixml.hpp>

namespace kv {
namespace {

// All text below `element`, in document order. A loop over the tree rather
// than recursion: the document may nest elements as deep as it likes.
std::string TextBelow(const pugi::xml_node& element) {
  std::string out;
  pugi::xml_node node = element.first_child();
  while (node && node != element) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) out += node.value();
    if (node.type() == pugi::node_element && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != element && !node.next_sibling()) node = node.parent();
    if (node != element) node = node.next_sibling();
  }
  return out;
}

// The element's text: all text below it, without surrounding white space.
std::string ElementText(const pugi::xml_node& element) {
  std::string text = TextBelow(element);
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

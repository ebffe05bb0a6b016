#include "export/export_names.h"

#include "app/message_format.h"

namespace kv {

void SanitizeFileName(std::string& name) {
  for (char reserved : std::string_view("\\/:*?\"<>|\0", 10)) {
    for (char& c : name)
      if (c == reserved) c = '_';
  }
}

std::string DocumentName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool starts = (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80;
    if (starts && characters++ == count) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::string ExportBaseName(const std::string& folder, const std::string& documentName,
                           const std::string& fieldName, int number) {
  std::string base = folder;
  if (base.empty() || base.back() != '/') base += '/';
  if (fieldName.empty()) return base + FormatText("%s_%03d", {documentName, number});
  // The document names the field: it cannot leave the folder once no '/' is
  // left, and it always follows the document's own name, so it can neither
  // be "." or ".." nor start with '-'.
  std::string field = FirstCharacters(fieldName, kMaxFieldNameCharacters);
  SanitizeFileName(field);
  return base + FormatText("%s_%s_%03d", {documentName, field, number});
}

}  // namespace kv

#include "export/export_names.h"

#include <unistd.h>

#include <cstdio>

#include "base/utf.h"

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
    if (!IsUtf8Continuation(text[i]) && characters++ == count) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::size_t FileNameLimit(const std::string& folder) {
  long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : kDefaultFileNameBytes;
}

std::string FirstBytes(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  // Back to the start of the character that would be split.
  while (bytes > 0 && IsUtf8Continuation(text[bytes])) --bytes;
  return std::string(text.substr(0, bytes));
}

std::string ExportBaseName(const std::string& folder, const std::string& documentName,
                           const std::string& fieldName, int number, std::size_t nameLimit) {
  std::string base = folder;
  if (base.empty() || base.back() != '/') base += '/';
  std::string stem = ValidUtf8(documentName);
  if (!fieldName.empty()) {
    // The document names the field: it cannot leave the folder once no '/'
    // is left, and it always follows the document's own name, so it can
    // neither be "." or ".." nor start with '-'.
    std::string field = FirstCharacters(fieldName, kMaxFieldNameCharacters);
    SanitizeFileName(field);
    stem += "_" + field;
  }
  // The number and the extension stay whole; the names before them give way.
  char tail[16];
  const std::size_t tailBytes =
      static_cast<std::size_t>(std::snprintf(tail, sizeof tail, "_%03d", number));
  std::size_t room = nameLimit > tailBytes + kExportExtensionBytes
                         ? nameLimit - tailBytes - kExportExtensionBytes
                         : 0;
  return base + FirstBytes(stem, room) + tail;
}

}  // namespace kv

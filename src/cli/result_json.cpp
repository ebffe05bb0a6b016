#include "cli/result_json.h"

#include "cli/command_json.h"
#include "cli/json_line.h"

namespace kv::cli {

std::string DocumentJsonText(nlohmann::ordered_json object, bool stopped, std::optional<int> status) {
  if (stopped) object["stopped"] = true;
  if (status) object["status"] = *status;
  return JsonLine(object);
}

std::string FailedDocumentJson(Command command, const std::string& document, int status,
                               const std::string& error) {
  nlohmann::ordered_json object;
  switch (command) {
    case Command::Show: object = ShowJson(document, {}, {}); break;
    case Command::Check: object = CheckJson(document, {}, {}); break;
    case Command::Export:
    case Command::Render: object = FilesJson(document, {}, {}); break;
  }
  object["status"] = status;
  object["error"] = error;
  return JsonLine(object);
}

std::string WithStatus(const std::string& object, int status) {
  // Parsed and printed again the way the tool prints: the same text, since
  // it was printed so, with the member added.
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(object, nullptr, false);
  if (!value.is_object()) return {};
  value["status"] = status;
  return JsonLine(value);
}

}  // namespace kv::cli

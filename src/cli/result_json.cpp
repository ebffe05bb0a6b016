#include "cli/result_json.h"

namespace kv::cli {
namespace {

template <typename T>
void IntOrNull(JsonWriter& json, const char* key, const std::optional<T>& value) {
  json.Key(key);
  if (value) {
    json.Int(*value);
  } else {
    json.Null();
  }
}

}  // namespace

void WriteShowMembers(JsonWriter& json, const std::vector<SignatureSummary>& signatures) {
  json.Key("signatures").BeginArray();
  for (const SignatureSummary& s : signatures) {
    json.BeginObject()
        .Key("index").Int(s.index)
        .Key("field").String(s.field)
        .Key("version").String(s.info.version)
        .Key("timestamp").String(s.info.timestamp)
        .Key("padType").String(s.info.padType)
        .Key("user").String(s.info.user)
        .Key("pc").String(s.info.pc)
        .Key("padId").String(s.info.padId)
        .Key("decrypted").Bool(s.decrypted);
    IntOrNull(json, "hwType", s.hwType);
    IntOrNull(json, "points", s.points);
    IntOrNull(json, "penDown", s.penDown);
    IntOrNull(json, "durationMs", s.durationMs);
    json.EndObject();
  }
  json.EndArray();
}

void WriteFileMembers(JsonWriter& json, const ExportResult& result) {
  json.Key("written").Int(result.written).Key("total").Int(result.total).Key("files").BeginArray();
  for (const std::string& file : result.files) json.String(file);
  json.EndArray();
}

void WriteCheckMembers(JsonWriter& json, const IntegrityCheckResult& result) {
  json.Key("fields").BeginArray();
  for (const FieldVerdict& field : result.fields) {
    json.BeginObject()
        .Key("field").String(field.field)
        .Key("verified").Bool(field.verified)
        .Key("name").String(field.name)
        .Key("reason").String(field.reason)
        .Key("timestamp").String(field.timestamp)
        .Key("coversWholeDocument").Bool(field.coverage && field.coverage->wholeDocument);
    std::optional<std::int64_t> signedBytes, fileBytes;
    if (field.coverage) {
      signedBytes = field.coverage->signedBytes;
      fileBytes = field.coverage->fileBytes;
    }
    IntOrNull(json, "signedBytes", signedBytes);
    IntOrNull(json, "fileBytes", fileBytes);
    json.EndObject();
  }
  json.EndArray();
}

void WriteMessages(JsonWriter& json, const std::vector<UiMessage>& messages) {
  json.Key("messages").BeginArray();
  for (const UiMessage& m : messages) {
    json.BeginObject().Key("id").Int(m.id).Key("text").String(m.text);
    if (m.id == 0) json.Key("caption").String(m.caption);
    json.EndObject();
  }
  json.EndArray();
}

std::string FailedDocumentJson(Command command, const std::string& document, int status,
                               const std::string& error) {
  JsonWriter json;
  json.BeginObject().Key("document").String(document);
  switch (command) {
    case Command::Show: WriteShowMembers(json, {}); break;
    case Command::Check: WriteCheckMembers(json, {}); break;
    case Command::Export:
    case Command::Render: WriteFileMembers(json, {}); break;
  }
  WriteMessages(json, {});
  json.Key("status").Int(status).Key("error").String(error);
  return json.EndObject().text();
}

std::string WithStatus(std::string object, int status) {
  while (!object.empty() && (object.back() == '\n' || object.back() == ' ')) object.pop_back();
  if (object.size() < 2 || object.front() != '{' || object.back() != '}') return {};
  object.pop_back();
  JsonWriter tail;
  tail.BeginObject().Key("status").Int(status).EndObject();
  // The tail's "{" becomes the comma after the object's last member.
  return object + (object.back() == '{' ? "" : ", ") + tail.text().substr(1);
}

}  // namespace kv::cli

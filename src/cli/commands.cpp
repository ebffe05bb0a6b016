#include "cli/commands.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/session.h"
#include "app/session_check.h"
#include "app/show_signature_data.h"
#include "cli/cli_port.h"
#include "cli/json_writer.h"
#include "cli/terminal_text.h"
#include "export/export_signature_data.h"
#include "view/render_signatures.h"

namespace kv::cli {
namespace {

constexpr int kDocumentIntact = 2049;

SessionOptions ToolSessionOptions() {
  SessionOptions options;
  // The [FormatKeys] of the user's settings apply; Keyfile and LastPDF
  // belong to the desktop program and are neither read nor written.
  options.useProfile = false;
  options.language = Language::English;
  return options;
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

template <typename T>
void IntOrNull(JsonWriter& json, const char* key, const std::optional<T>& value) {
  json.Key(key);
  if (value) {
    json.Int(*value);
  } else {
    json.Null();
  }
}

void PrintJson(const JsonWriter& json) {
  std::printf("%s\n", json.text().c_str());
  std::fflush(stdout);
}

// Opens the document and, when a key was given, chooses it as the operator
// would before running a command. kExitOk to go on.
int Prepare(Session& session, const Options& options) {
  session.Initialise(std::nullopt);
  if (!session.OpenFromCommandLine(options.document)) return kExitUsage;
  if (options.key) {
    session.OpenKeyFile();
    if (!session.keyLoaded) return kExitProblem;
  }
  return kExitOk;
}

CliPort::Setup PortSetup(const Options& options, const std::optional<std::string>& password) {
  CliPort::Setup setup;
  setup.key = options.key;
  setup.password = password;
  setup.printSignatures = !options.json;
  return setup;
}

int RunFileCommand(const Options& options, const std::optional<std::string>& password,
                   const std::function<ExportResult(Session&)>& writeFiles) {
  std::error_code ec;
  std::filesystem::create_directories(*options.out, ec);
  if (!std::filesystem::is_directory(*options.out, ec)) {
    std::fprintf(stderr, "keldravista-cli: cannot use %s as the output folder\n",
                 PrintableText(*options.out).c_str());
    return kExitUsage;
  }
  CliPort::Setup setup = PortSetup(options, password);
  setup.folder = *options.out;
  CliPort port(setup);
  int status = kExitOk;
  ExportResult result;
  {
    Session session(port, StandardComponents(), ToolSessionOptions());
    status = Prepare(session, options);
    if (status == kExitOk) result = writeFiles(session);
  }
  if (status == kExitOk && port.HadProblem()) status = kExitProblem;
  if (options.json) {
    JsonWriter json;
    json.BeginObject()
        .Key("document").String(options.document)
        .Key("written").Int(result.written)
        .Key("total").Int(result.total)
        .Key("files").BeginArray();
    for (const std::string& file : result.files) json.String(file);
    json.EndArray();
    WriteMessages(json, port.messages());
    PrintJson(json.EndObject());
  } else {
    for (const std::string& file : result.files) std::printf("%s\n", PrintableText(file).c_str());
  }
  return status;
}

}  // namespace

int RunShow(const Options& options, const std::optional<std::string>& password) {
  CliPort port(PortSetup(options, password));
  int status = kExitOk;
  {
    Session session(port, StandardComponents(), ToolSessionOptions());
    status = Prepare(session, options);
    if (status == kExitOk) ShowSignatureData(session);
  }
  if (status == kExitOk && port.HadProblem()) status = kExitProblem;
  if (options.json) {
    JsonWriter json;
    json.BeginObject().Key("document").String(options.document).Key("signatures").BeginArray();
    for (const SignatureSummary& s : port.signatures()) {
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
    WriteMessages(json, port.messages());
    PrintJson(json.EndObject());
  } else if (status != kExitUsage && port.signatures().empty() && port.messages().empty() &&
             !port.keyMissing()) {
    std::printf("No signatures shown.\n");
  }
  return status;
}

// A command that writes files into --out from the signatures: export, render.
int RunExport(const Options& options, const std::optional<std::string>& password) {
  return RunFileCommand(options, password, ExportSignatureData);
}

int RunRender(const Options& options, const std::optional<std::string>& password) {
  return RunFileCommand(options, password,
                        [&options](Session& session) { return RenderSignatures(session, options.graphs); });
}

int RunCheck(const Options& options) {
  CliPort port(PortSetup(options, std::nullopt));
  int status = kExitOk;
  IntegrityCheckResult result;
  {
    Session session(port, StandardComponents(), ToolSessionOptions());
    status = Prepare(session, options);
    if (status == kExitOk) result = CheckIntegrity(session);
  }
  if (status == kExitOk) {
    bool allVerified = !result.fields.empty();
    for (const FieldVerdict& field : result.fields) allVerified = allVerified && field.verified;
    bool intact = false;
    for (const UiMessage& m : port.messages()) intact = intact || m.id == kDocumentIntact;
    status = allVerified || intact ? kExitOk : kExitProblem;
  }
  if (options.json) {
    JsonWriter json;
    json.BeginObject().Key("document").String(options.document).Key("fields").BeginArray();
    for (const FieldVerdict& field : result.fields) {
      json.BeginObject()
          .Key("field").String(field.field)
          .Key("verified").Bool(field.verified)
          .Key("name").String(field.name)
          .Key("reason").String(field.reason)
          .Key("timestamp").String(field.timestamp)
          .EndObject();
    }
    json.EndArray();
    WriteMessages(json, port.messages());
    PrintJson(json.EndObject());
  } else {
    for (const FieldVerdict& field : result.fields)
      std::printf("%s: %s\n", PrintableText(field.field).c_str(),
                  field.verified ? "verified" : "NOT verified");
  }
  return status;
}

}  // namespace kv::cli

#pragma once
// The JSON object of each command for one document.
#include <string>
#include <vector>

#include "app/check_integrity.h"
#include "app/ui_port.h"
#include "cli/cli_port.h"
#include "cli/json_writer.h"
#include "cli/options.h"
#include "export/export_signature_data.h"

namespace kv::cli {

// The members of each command's object between "document" and "messages".
void WriteShowMembers(JsonWriter& json, const std::vector<SignatureSummary>& signatures);
void WriteFileMembers(JsonWriter& json, const ExportResult& result);
void WriteCheckMembers(JsonWriter& json, const IntegrityCheckResult& result);
void WriteMessages(JsonWriter& json, const std::vector<UiMessage>& messages);

// The object of a document the command could not work on at all (it could
// not be read, or its process failed): the command's members empty, the
// document's exit status, and what went wrong as "error".
std::string FailedDocumentJson(Command command, const std::string& document, int status,
                               const std::string& error);

// `object`, one command's JSON object as the tool printed it, with
// "status" added as its last member; empty when `object` is none.
std::string WithStatus(std::string object, int status);

}  // namespace kv::cli

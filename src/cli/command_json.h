#pragma once
// The JSON object each command gives for one document.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/check_integrity.h"
#include "app/ui_port.h"
#include "cli/cli_port.h"
#include "export/export_signature_data.h"

namespace kv::cli {

nlohmann::ordered_json ShowJson(const std::string& document, const std::vector<SignatureSummary>& signatures,
                                const std::vector<UiMessage>& messages);
// export and render: the files written.
nlohmann::ordered_json FilesJson(const std::string& document, const ExportResult& result,
                                 const std::vector<UiMessage>& messages);
nlohmann::ordered_json CheckJson(const std::string& document, const IntegrityCheckResult& result,
                                 const std::vector<UiMessage>& messages);

// The "messages" member every object ends with.
nlohmann::ordered_json MessagesJson(const std::vector<UiMessage>& messages);

}  // namespace kv::cli

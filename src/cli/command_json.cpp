/*
 * Builds the ordered JSON object each command prints for one document: the document path, the
 * command's own list, then the messages list. ordered_json keeps members in insertion order, so
 * keys appear as they are written here. Missing optional integers become null rather than being
 * left out, so every entry has the same keys.
 */
#include "cli/command_json.h"

#include <optional>

namespace kv::cli {
namespace {

// Widens any optional integer to int64, so int and long long values give one JSON number type.
template <typename T>
nlohmann::ordered_json IntOrNull(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(static_cast<std::int64_t>(*value)) : nlohmann::ordered_json();
}

}  // namespace

nlohmann::ordered_json MessagesJson(const std::vector<UiMessage>& messages) {
  // An empty message list still gives an empty array, not null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const UiMessage& m : messages) {
    nlohmann::ordered_json message = {{"id", ToInt(m.id)}, {"text", m.text}};
    // Only messages outside the table carry a caption, just as ShowMessage labels them on stderr.
    if (m.id == MessageId::OutsideTable) message["caption"] = m.caption;
    list.push_back(std::move(message));
  }
  return list;
}

nlohmann::ordered_json ShowJson(const std::string& document, const std::vector<SignatureSummary>& signatures,
                                const std::vector<UiMessage>& messages) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SignatureSummary& s : signatures) {
    list.push_back({{"index", s.index},
                    {"field", s.field},
                    {"version", s.info.version},
                    {"timestamp", s.info.timestamp},
                    {"padType", s.info.padType},
                    {"user", s.info.user},
                    {"pc", s.info.pc},
                    {"padId", s.info.padId},
                    {"decrypted", s.decrypted},
                    {"hwType", IntOrNull(s.hwType)},
                    {"points", IntOrNull(s.points)},
                    {"penDown", IntOrNull(s.penDown)},
                    {"durationMs", IntOrNull(s.durationMs)}});
  }
  // Signatures appear in the order the port noted them.
  return {{"document", document}, {"signatures", std::move(list)}, {"messages", MessagesJson(messages)}};
}

nlohmann::ordered_json FilesJson(const std::string& document, const ExportResult& result,
                                 const std::vector<UiMessage>& messages) {
  return {{"document", document},
          {"written", result.written},
          {"total", result.total},
          {"files", result.files},
          {"messages", MessagesJson(messages)}};
}

nlohmann::ordered_json CheckJson(const std::string& document, const IntegrityCheckResult& result,
                                 const std::vector<UiMessage>& messages) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const FieldVerdict& field : result.fields) {
    // For a field with no coverage, both byte counts are null and coversWholeDocument is false.
    std::optional<std::int64_t> signedBytes, fileBytes;
    if (field.coverage) {
      signedBytes = field.coverage->signedBytes;
      fileBytes = field.coverage->fileBytes;
    }
    list.push_back({{"field", field.field},
                    {"verified", field.verified},
                    {"name", field.name},
                    {"reason", field.reason},
                    {"timestamp", field.timestamp},
                    {"coversWholeDocument", field.coverage && field.coverage->wholeDocument},
                    {"signedBytes", IntOrNull(signedBytes)},
                    {"fileBytes", IntOrNull(fileBytes)}});
  }
  return {{"document", document}, {"fields", std::move(list)}, {"messages", MessagesJson(messages)}};
}

}  // namespace kv::cli

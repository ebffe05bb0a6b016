#pragma once
// The user-interface port of the command-line tool: messages go to standard
// error, the key dialog answers with --key, the folder picker with --out,
// and each signature is answered with Next after it was noted (and printed,
// unless JSON is wanted). What it prints goes through the document's output.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui_port.h"
#include "cli/document_output.h"
#include "base/secret.h"
#include "crypto/format_ciphers.h"

namespace kv::cli {

// What the tool reports of one signature.
struct SignatureSummary {
  int index = 0;
  std::string field;
  SignatureInfo info;
  bool decrypted = false;
  std::optional<int> hwType;
  std::optional<int> points;
  std::optional<int> penDown;
  std::optional<long long> durationMs;
};

// `ciphers`, when given, keeps the point cipher for further signatures.
SignatureSummary Summarise(int index, const SignatureView& view, FormatCiphers* ciphers = nullptr);

class CliPort : public UiPort {
 public:
  struct Setup {
    std::optional<std::string> key;
    std::optional<SecretText> password;  // from --password-file
    std::optional<std::string> folder;    // --out
    bool printSignatures = true;
    // On a terminal, a line with the command's progress.
    bool progressLine = true;
    // Asked at each progress report: true once the user wants the run to
    // stop (Ctrl+C), and the command then ends at that point.
    std::function<bool()> stopRequested;
  };
  CliPort(Setup setup, DocumentOutput& output);
  ~CliPort() override;

  void ShowMessage(const UiMessage& message) override;
  KeyDialogAnswer RunKeyDialog(const std::string& path, const SecretText& password) override;
  FolderAnswer PickFolder(const std::string& prompt, std::string& folder) override;
  ViewResult ShowSignature(const SignatureView& view) override;
  std::optional<std::string> PickDocument(const std::string& initialFolder) override {
    return std::nullopt;
  }
  void ReportProgress(int done, int total) override;
  bool Progress(int done, int total) override;
  // Hashing and reading are not shown (the line counts what an export
  // wrote), but a stop request ends them too.
  bool ProgressBytes(std::uint64_t done, std::uint64_t total) override;

  const std::vector<UiMessage>& messages() const { return messages_; }
  const std::vector<SignatureSummary>& signatures() const { return signatures_; }
  // A key was needed and none was given.
  bool keyMissing() const { return keyMissing_; }
  // An error or warning was shown, or the command stopped for want of a key.
  bool HadProblem() const;
  // The command was stopped part-way at the user's request.
  bool stopped() const { return stopped_; }

 private:
  void EndProgressLine();

  Setup setup_;
  DocumentOutput& output_;
  std::optional<SecretText> prompted_;
  std::vector<UiMessage> messages_;
  std::vector<SignatureSummary> signatures_;
  bool keyMissing_ = false;
  bool stopped_ = false;
  bool progressShown_ = false;
  bool stderrIsTerminal_ = false;
  // Decode every signature of the command's run, with the keys of the
  // session that shows them.
  std::optional<FormatCiphers> ciphers_;
  const FormatKeySettings* cipherKeys_ = nullptr;
};

}  // namespace kv::cli

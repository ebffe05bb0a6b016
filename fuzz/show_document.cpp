// The whole "Show the signature data..." of a document given as file bytes,
// as the command-line tool runs it: open (PDF or TIFF), choose a key, walk
// every signature; then the integrity check of the same document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/session.h"
#include "app/session_check.h"
#include "app/show_signature_data.h"
#include "scratch_file.h"

namespace {

// Answers every dialog as the command-line tool does with --key given.
class QuietPort : public kv::UiPort {
 public:
  void ShowMessage(const kv::UiMessage&) override {}
  kv::KeyDialogAnswer RunKeyDialog(const std::string&, const kv::SecretText&) override {
    return {true, KV_SOURCE_DIR "/tests/data/keys/rsa2048-a.key", kv::SecretText()};
  }
  kv::FolderAnswer PickFolder(const std::string&, std::string&) override {
    return kv::FolderAnswer::Cancel;
  }
  kv::ViewResult ShowSignature(const kv::SignatureView&) override { return kv::ViewResult::Next; }
  std::optional<std::string> PickDocument(const std::string&) override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = kv::fuzz::WriteScratch("show", ".doc", data, size);
  if (path.empty()) return 0;
  QuietPort port;
  kv::SessionOptions options;
  options.settingsPath = "/nonexistent/kv-fuzz-settings.ini";
  options.useProfile = false;
  options.language = kv::Language::English;
  kv::Session session(port, kv::StandardComponents(), options);
  session.Initialise(std::nullopt);
  if (!session.OpenFromCommandLine(path).opened()) return 0;
  session.OpenKeyFile();
  kv::ShowSignatureData(session);
  kv::CheckIntegrity(session);
  return 0;
}

#pragma once
// What the program's commands need from a user interface. The Qt main window,
// the command-line tool and the tests each implement it; the commands never
// talk to a toolkit directly.
//
// The contract between a command and its port:
// - A command runs on one thread, which need not be the user-interface
//   thread, and calls its port from that thread only, one call at a time.
// - The calls that ask the user something block until there is an answer:
//   RunKeyDialog, PickFolder, ShowSignature, PickDocument, CaptureOnScreenPad,
//   and ShowMessage for a box that waits to be read. A port may answer them
//   on another thread (the window answers on its own thread with dialogs that
//   do not block it, while the command's thread waits); the command only
//   needs the answer before the call returns.
// - Progress and ProgressBytes come often (each signature, every megabyte
//   hashed or written) and must be cheap: note the figures, hand them on
//   without waiting, and answer at once. False means the user asked to stop.
// - What stopping means for each command:
//   open:   the document being opened is not loaded, and a PDF being
//           extracted from a TIFF is not left behind; nothing is told.
//   show:   no further signature is shown.
//   check:  the field (or whole document) being hashed gets no verdict and
//           no message; the verdicts told so far stand.
//   export: no further signature is written; the files already whole stay,
//           none is left half written.
//   A port that cannot be asked to stop keeps the default answers.
#include <cstdint>
#include <optional>
#include <string>

#include "base/byte_progress.h"
#include "base/bytes.h"
#include "base/message_id.h"
#include "base/secret.h"
#include "biometric/signature_info.h"
#include "components/pad_input.h"

namespace kv {

class FormatKeySettings;

enum class BoxIcon { Stop, Information, Exclamation };

struct UiMessage {
  MessageId id = MessageId::OutsideTable;
  std::string text;      // formatted, in the interface language
  std::string caption;   // "Valdrone Keldra Vista" unless a component has its own
  BoxIcon icon = BoxIcon::Information;
  bool systemModal = true;
};

struct KeyDialogAnswer {
  bool accepted = false;
  std::string path;
  SecretText password;
};

enum class FolderAnswer { Ok, Cancel, NoFileSystemPath };

struct SignatureView {
  SignatureInfo info;
  std::string field;      // the form field's name where the document has one
  Bytes record;           // empty: the signature could not be decrypted
  int secondMode = 0;     // 1 from the component-based PDF road, else 0
  bool showStats = false;
  bool compare = false;   // comparison layout with `reference`
  Bytes reference;
  bool padConfigured = false;  // a pad can capture a reference: the capture button shows
  // The session's format keys, for records whose points are enciphered with
  // the point key; null: the built-in keys. They outlive the call.
  const FormatKeySettings* formatKeys = nullptr;
};

// How the operator left the viewing dialog: on to the next signature, stop
// the walk, or capture a reference signature to show beside this one.
enum class ViewResult { Next, Cancel, CaptureRequested };

class UiPort {
 public:
  virtual ~UiPort() = default;

  virtual void ShowMessage(const UiMessage& message) = 0;
  virtual KeyDialogAnswer RunKeyDialog(const std::string& path, const SecretText& password) = 0;
  // `folder` is preset with the folder to preselect and receives the choice.
  virtual FolderAnswer PickFolder(const std::string& prompt, std::string& folder) = 0;
  virtual ViewResult ShowSignature(const SignatureView& view) = 0;
  // The file-open dialog; nullopt on Cancel.
  virtual std::optional<std::string> PickDocument(const std::string& initialFolder) = 0;
  // Long work reports its progress here (signatures done of all); a
  // terminal or a window may show it.
  virtual void ReportProgress(int done, int total) {}
  // The same report, answered: false when the user asked to stop (a Cancel
  // button beside the progress), and the work then ends early. Ports without
  // a way to cancel keep this default.
  virtual bool Progress(int done, int total) {
    ReportProgress(done, total);
    return true;
  }
  // Work over bytes (hashing a document, reading one in, writing one out)
  // reports here; by default as Progress in whole megabytes.
  virtual bool ProgressBytes(std::uint64_t done, std::uint64_t total) {
    constexpr std::uint64_t kMegabyte = 1u << 20;
    const auto all = static_cast<int>((total + kMegabyte - 1) / kMegabyte);
    return Progress(done >= total ? all : static_cast<int>(done / kMegabyte), all);
  }
  // The on-screen pad: a capture window for `request` that answers once the
  // signer presses OK or Cancel. A port without windows offers none.
  virtual bool OffersScreenPad() const { return false; }
  virtual PadCaptureAnswer CaptureOnScreenPad(const PadCaptureRequest& /*request*/) {
    return {PadCaptureAnswer::Result::NoDriver, {}, {}};
  }
};

// Work over bytes reporting to `port`'s ProgressBytes; `port` must outlive it.
inline ByteProgress ProgressTo(UiPort& port) {
  return [&port](std::uint64_t done, std::uint64_t total) { return port.ProgressBytes(done, total); };
}

}  // namespace kv

#pragma once
// What the program's commands need from a user interface. The Qt main window,
// the command-line tool and the tests each implement it; the commands never
// talk to a toolkit directly.
#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/message_id.h"
#include "biometric/signature_info.h"
#include "components/pad_input.h"

namespace kv {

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
  std::string password;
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
};

// Results of the viewing dialog.
inline constexpr int kViewNext = 1;
inline constexpr int kViewCancel = 2;
inline constexpr int kViewCaptureRequested = -5;

class UiPort {
 public:
  virtual ~UiPort() = default;

  virtual void ShowMessage(const UiMessage& message) = 0;
  virtual KeyDialogAnswer RunKeyDialog(const std::string& path, const std::string& password) = 0;
  // `folder` is preset with the folder to preselect and receives the choice.
  virtual FolderAnswer PickFolder(const std::string& prompt, std::string& folder) = 0;
  virtual int ShowSignature(const SignatureView& view) = 0;
  // The file-open dialog; nullopt on Cancel.
  virtual std::optional<std::string> PickDocument(const std::string& initialFolder) = 0;
  // Long work reports its progress here; a terminal or a window may show it.
  virtual void ReportProgress(int done, int total) {}
  // The same report, answered: false when the user asked to stop (a Cancel
  // button beside the progress), and the work then ends early. Ports without
  // a way to cancel keep this default.
  virtual bool Progress(int done, int total) {
    ReportProgress(done, total);
    return true;
  }
  // The on-screen pad: a capture window for `request` that answers once the
  // signer presses OK or Cancel. A port without windows offers none.
  virtual bool OffersScreenPad() const { return false; }
  virtual PadCaptureAnswer CaptureOnScreenPad(const PadCaptureRequest& /*request*/) {
    return {PadCaptureAnswer::Result::NoDriver, {}, {}};
  }
};

}  // namespace kv

/*
 * Implements each UiPort question by handing a lambda to bridge_.Ask, which runs it on the
 * user-interface thread. There the lambda opens a non-blocking dialog and calls reply when that
 * dialog finishes. Each call passes its cancel answer as Ask's second argument. Every dialog
 * opened is tracked, so openDialogs() counts it until it finishes. Once cancelled_ is set, the
 * questions that continue the work return their cancel answer at once without reaching the
 * user-interface thread; ShowMessage is not one of them.
 */
#include "app/gui/qt_ui_port.h"

#include <memory>
#include <utility>

#include "app/gui/file_dialogs.h"
#include "app/gui/message_boxes.h"
#include "app/gui/private_key_dialog.h"
#include "components/qt/pad_capture_window.h"
#include "view/qt/signature_viewing.h"

namespace kv::gui {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

using Choice = std::optional<std::string>;

// Answers `reply` with the file or folder chosen in `dialog`, nothing on Cancel.
void ReplyWithChoice(QFileDialog* dialog, UiCallBridge::Reply<Choice> reply) {
  // The connection's context is the dialog, so it ends with the dialog. Cancel or an empty
  // selection answers nullopt, otherwise the first selected path.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, reply](int result) {
    const QStringList files = dialog->selectedFiles();
    if (result != QDialog::Accepted || files.isEmpty()) return reply(std::nullopt);
    reply(files.first().toStdString());
  });
  dialog->open();
}

}  // namespace

QtUiPort::QtUiPort(UiCallBridge& bridge, QWidget* owner, Language language)
    : bridge_(bridge), owner_(owner), language_(language) {}

void QtUiPort::Track(QDialog* dialog) {
  ++openDialogs_;
  // The count drops when finished fires, whatever the result.
  QObject::connect(dialog, &QDialog::finished, dialog, [this] { --openDialogs_; });
}

void QtUiPort::ShowMessage(const UiMessage& message) {
  // Messages still show after Cancel; the bool answer is ignored, and the call returns when the
  // box is closed.
  bridge_.Ask<bool>(
      [this, message](UiCallBridge::Reply<bool> reply) {
        QMessageBox* box = OpenMessageBox(owner_, message);
        Track(box);
        QObject::connect(box, &QDialog::finished, box, [reply] { reply(true); });
      },
      false);
}

KeyDialogAnswer QtUiPort::RunKeyDialog(const std::string& path, const SecretText& password) {
  if (cancelled_) return {};
  // The dialog may start after a shut-down has let this call return: it
  // holds its own copy of the preset password, wiped when the last user goes.
  auto preset = std::make_shared<const SecretText>(password.Copy());
  return bridge_.Ask<KeyDialogAnswer>(
      [this, path, preset](UiCallBridge::Reply<KeyDialogAnswer> reply) {
        auto* dialog = new CPrivateKeyAndPassword(owner_, language_);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setKeyFilePath(FromUtf8(path));
        // The explicit size reads exactly the secret's bytes.
        dialog->setPassword(QString::fromUtf8(preset->c_str(), static_cast<qsizetype>(preset->size())));
        Track(dialog);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, reply](int result) {
          KeyDialogAnswer answer;
          // Only OK fills the answer; Cancel or the close box replies with a default-constructed
          // answer.
          if (result == QDialog::Accepted) {
            answer.accepted = true;
            answer.path = dialog->keyFilePath().toStdString();
            // TakePassword empties the dialog's copies before the dialog is deleted on close.
            answer.password = dialog->TakePassword();
          }
          reply(std::move(answer));
        });
        dialog->open();
      },
      KeyDialogAnswer{});
}

FolderAnswer QtUiPort::PickFolder(const std::string& prompt, std::string& folder) {
  if (cancelled_) return FolderAnswer::Cancel;
  Choice chosen = bridge_.Ask<Choice>(
      [this, prompt, folder](UiCallBridge::Reply<Choice> reply) {
        QFileDialog* dialog = MakeFolderDialog(owner_, FromUtf8(prompt), FromUtf8(folder));
        Track(dialog);
        ReplyWithChoice(dialog, reply);
      },
      std::nullopt);
  // On Cancel the caller's folder is left unchanged.
  if (!chosen) return FolderAnswer::Cancel;
  folder = std::move(*chosen);
  return FolderAnswer::Ok;
}

ViewResult QtUiPort::ShowSignature(const SignatureView& view) {
  if (cancelled_) return ViewResult::Cancel;
  return bridge_.Ask<ViewResult>(
      [this, view](UiCallBridge::Reply<ViewResult> reply) {
        ViewingSetup setup;
        setup.language = language_;
        // release() hands the dialog to Qt's ownership, and WA_DeleteOnClose deletes it after it
        // finishes.
        QDialog* dialog = CSignatureViewing::ForView(view, setup, owner_).release();
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        Track(dialog);
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [reply](int code) { reply(CSignatureViewing::ResultOf(code)); });
        dialog->open();
      },
      ViewResult::Cancel);
}

PadCaptureAnswer QtUiPort::CaptureOnScreenPad(const PadCaptureRequest& request) {
  const PadCaptureAnswer cancelled{PadCaptureAnswer::Result::Cancelled, {}, {}};
  if (cancelled_) return cancelled;
  return bridge_.Ask<PadCaptureAnswer>(
      [this, request](UiCallBridge::Reply<PadCaptureAnswer> reply) {
        // The window gets reply directly; a null window is not tracked.
        if (PadCaptureWindow* window = OpenPadCaptureWindow(owner_, request, language_, reply)) Track(window);
      },
      cancelled);
}

std::optional<std::string> QtUiPort::PickDocument(const std::string& initialFolder) {
  // A dropped file is used once: exchange returns it and clears it, and this happens before
  // cancelled_ is checked.
  if (droppedDocument_) return std::exchange(droppedDocument_, std::nullopt);
  if (cancelled_) return std::nullopt;
  return bridge_.Ask<Choice>(
      [this, initialFolder](UiCallBridge::Reply<Choice> reply) {
        QFileDialog* dialog = MakeDocumentDialog(owner_, FromUtf8(initialFolder), language_);
        Track(dialog);
        ReplyWithChoice(dialog, reply);
      },
      std::nullopt);
}

void QtUiPort::ReportProgress(int done, int total) {
  // Posted rather than asked, so the worker does not wait for the report to be shown.
  bridge_.Post([this, done, total] {
    if (onProgress) onProgress(done, total);
  });
}

bool QtUiPort::Progress(int done, int total) {
  ReportProgress(done, total);
  // Gives false after Cancel, so long work can stop at its next report.
  return !cancelled_;
}

}  // namespace kv::gui

/*
 * Implements the signature viewing dialog, for one signature or for a signature beside a
 * reference. The constructors fill any missing ViewingSetup hooks with the real drawing widget,
 * message box and file dialog, then build the layout. The first non-spontaneous show configures
 * the drawings under a wait cursor and reports an error if a call fails. Closing either way closes
 * the drawings before done(). Each save or copy decodes the first signature again.
 */
#include "view/qt/signature_viewing.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QShowEvent>

#include "app/message_format.h"
#include "biometric/pad_models.h"
#include "biometric/point_decoder.h"
#include "graphs/qt/graph_dialog.h"
#include "view/qt/signature_drawing_widget.h"
#include "view/qt/signature_image_file.h"
#include "view/view_texts.h"

namespace kv {
namespace {

// Draw mode numbers passed to SignatureDrawing::SetDrawMode.
constexpr int kDrawStill = 0;
constexpr int kDrawReplay = 1;
constexpr int kDrawStatistics = 2;

// The wait cursor for the length of a scope, whichever way it is left.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

void ShowMessageBox(QWidget* parent, const UiMessage& message) {
  // Stop maps to Critical, Exclamation to Warning, and every other icon to Information.
  QMessageBox::Icon icon = message.icon == BoxIcon::Stop          ? QMessageBox::Critical
                           : message.icon == BoxIcon::Exclamation ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
  auto* box = new QMessageBox(icon, QString::fromStdString(message.caption),
                              QString::fromStdString(message.text), QMessageBox::Ok, parent);
  // open() returns at once instead of blocking, and WA_DeleteOnClose frees the box when it closes.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

std::optional<std::string> AskImagePath(QWidget* parent, Language language) {
  const ViewingDialogTexts& texts = ViewingTexts(language);
  QString filter;
  QString path = QFileDialog::getSaveFileName(parent, QString::fromStdString(texts.saveImageTitle), QString(),
                                              QString::fromStdString(texts.imageFilter), &filter);
  if (path.isEmpty()) return std::nullopt;
  // A path without either extension gets one from the chosen filter: .svg when the filter names
  // *.svg, otherwise .png. A name such as "sig.PNG" stays as it is.
  if (!path.endsWith(".png", Qt::CaseInsensitive) && !path.endsWith(".svg", Qt::CaseInsensitive))
    path += filter.contains("*.svg") ? ".svg" : ".png";
  return path.toStdString();
}

// The record's pad type, for the reference signature that comes without texts.
std::string RecordPadType(const Bytes& record, const FormatKeySettings* keys) {
  DecodedRecord decoded = DecodeRecord(record, keys);
  // A record that does not decode gives an empty pad type.
  return decoded.status == kOk ? PadTypeName(decoded.data.hwType) : std::string();
}

}  // namespace

DrawingControl MakeSignatureDrawingControl(QWidget* parent, Language language,
                                           const FormatKeySettings* formatKeys) {
  // The one widget is both the control's QWidget and its SignatureDrawing; the parent, when given,
  // owns it.
  auto* widget = new SignatureDrawingWidget(language, parent, nullptr, formatKeys);
  return {widget, widget};
}

// Single mode: an empty reference and compareMode false.
CSignatureViewing::CSignatureViewing(Bytes signature, int secondMode, bool showStats, ViewingSetup setup,
                                     QWidget* parent)
    : CSignatureViewing(std::move(signature), {}, false, secondMode, showStats, std::move(setup), parent) {}

CSignatureViewing::CSignatureViewing(Bytes signature, Bytes reference, int secondMode, bool showStats,
                                     ViewingSetup setup, QWidget* parent)
    : CSignatureViewing(std::move(signature), std::move(reference), true, secondMode, showStats,
                        std::move(setup), parent) {}

// Both public constructors delegate here, and compareMode depends on which one was called.
CSignatureViewing::CSignatureViewing(Bytes signature, Bytes reference, bool compareMode, int secondMode,
                                     bool showStats, ViewingSetup setup, QWidget* parent)
    : QDialog(parent),
      signature1_(std::move(signature)),
      signature2_(std::move(reference)),
      secondMode_(secondMode),
      showStats_(showStats),
      compareMode_(compareMode),
      setup_(std::move(setup)) {
  if (!setup_.makeDrawing) {
    // The default factory captures the format keys by value, so it keeps the keys that were set at
    // this point.
    setup_.makeDrawing = [keys = setup_.formatKeys](QWidget* owner, Language language) {
      return MakeSignatureDrawingControl(owner, language, keys);
    };
  }
  if (!setup_.showMessage) setup_.showMessage = ShowMessageBox;
  if (!setup_.pickImagePath) {
    Language language = setup_.language;
    setup_.pickImagePath = [language](QWidget* parent) { return AskImagePath(parent, language); };
  }
  setWindowTitle(QString::fromStdString(ViewingTexts(setup_.language).title));
  if (compareMode_) {
    BuildCompareLayout();
    // The reference's pad type is read from its own record, because the caller's texts describe
    // only the first signature.
    SetText(kReferencePadType, RecordPadType(signature2_, setup_.formatKeys));
  } else {
    BuildSingleLayout();
  }
}

// Maps a result to a dialog code. ResultOf reverses the mapping and reads any unknown code as
// Cancel.
int CSignatureViewing::DialogCode(ViewResult result) {
  switch (result) {
    case ViewResult::Next: return kIdOk;
    case ViewResult::CaptureRequested: return kCaptureRequestedCode;
    case ViewResult::Cancel: break;
  }
  return kIdCancel;
}

ViewResult CSignatureViewing::ResultOf(int dialogCode) {
  if (dialogCode == kIdOk) return ViewResult::Next;
  if (dialogCode == kCaptureRequestedCode) return ViewResult::CaptureRequested;
  return ViewResult::Cancel;
}

// QPointer::data() is null for a window that is already gone, and deleting null does nothing.
CSignatureViewing::~CSignatureViewing() {
  // The graph windows go first, while this dialog is still whole for them.
  for (QPointer<CGraphDlg>* window : {&graphSingle_, &graphReference_, &graphCompare_}) delete window->data();
}

std::unique_ptr<CSignatureViewing> CSignatureViewing::ForView(const SignatureView& view, ViewingSetup setup,
                                                             QWidget* parent) {
  // The session knows whether a pad can take a reference signature.
  setup.padConfigured = setup.padConfigured || view.padConfigured;
  // Keys given in the setup take precedence over the view's keys.
  if (setup.formatKeys == nullptr) setup.formatKeys = view.formatKeys;
  std::unique_ptr<CSignatureViewing> dialog =
      view.compare ? std::make_unique<CSignatureViewing>(view.record, view.reference, view.secondMode,
                                                         view.showStats, std::move(setup), parent)
                   : std::make_unique<CSignatureViewing>(view.record, view.secondMode, view.showStats,
                                                         std::move(setup), parent);
  // The info fields are set after construction, once the layout's text boxes exist.
  dialog->SetInfo(view.info);
  return dialog;
}

void CSignatureViewing::SetInfo(const SignatureInfo& info) {
  SetVersion(info.version);
  SetTimestamp(info.timestamp);
  SetPadType(info.padType);
  SetUser(info.user);
  SetPc(info.pc);
  SetPadId(info.padId);
}

void CSignatureViewing::SetText(int id, const std::string& text) {
  // The comparison layout has no boxes for user, PC and pad id.
  if (auto* box = qobject_cast<QLineEdit*>(Control(id))) {
    box->setText(QString::fromStdString(text));
    // The cursor goes to the start, so that the beginning of a long text is what shows.
    box->setCursorPosition(0);
  }
}

QWidget* CSignatureViewing::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

SignatureDrawing* CSignatureViewing::Drawing(int id) const {
  if (id == kDrawing) return drawing1_.drawing;
  if (id == kReferenceDrawing) return drawing2_.drawing;
  return nullptr;
}

void CSignatureViewing::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show that the application triggers starts up the drawings. Shows triggered by
  // the window system, and every later show, do nothing here.
  if (!startedUp_ && !event->spontaneous()) {
    startedUp_ = true;
    StartUp();
  }
}

void CSignatureViewing::StartUp() {
  bool controlsAnswered = true;
  {
    WaitCursor cursor;
    controlsAnswered = ConfigureDrawings();
  }
  if (!controlsAnswered) ShowError(MessageId::InkViewErrors);
}

// The drawing modes first, so the record is drawn the chosen way from the
// start; the first call that fails ends the configuration.
bool CSignatureViewing::ConfigureDrawings() {
  SignatureDrawing& left = *drawing1_.drawing;
  SignatureDrawing& right = *drawing2_.drawing;
  if (showStats_ && left.SetDrawMode(kDrawStatistics) != kOk) return false;
  if (compareMode_) {
    // A non-zero secondMode replays the reference; zero draws it still.
    if (right.SetDrawMode(secondMode_ != 0 ? kDrawReplay : kDrawStill) != kOk) return false;
    if (showStats_ && right.SetDrawMode(kDrawStatistics) != kOk) return false;
  }
  // An empty first signature leaves nothing to draw. Its control is disabled and hidden, the
  // commands that need a record are turned off and the error text shows. This counts as success,
  // so no error box follows.
  if (signature1_.empty()) {
    drawing1_.widget->setEnabled(false);
    for (int id : {kCapture, kGraph, kReferenceGraph, kCompareGraphs}) SetGraphButtonEnabled(id, false);
    saveImageButton_->setEnabled(false);
    copyImageButton_->setEnabled(false);
    drawing1_.widget->hide();
    Control(kErrorText)->show();
    return true;
  }
  // Records are set only after the modes, and the reference only in compare mode.
  if (left.SetRecord(signature1_) != kOk) return false;
  if (compareMode_ && right.SetRecord(signature2_) != kOk) return false;
  return true;
}

void CSignatureViewing::ShowError(MessageId messageId) {
  UiMessage message;
  message.id = messageId;
  message.text = FormatMessage(messageId, setup_.language);
  message.caption = LoadString(MessageId::Caption, setup_.language);
  message.icon = BoxIcon::Stop;
  message.systemModal = false;
  setup_.showMessage(this, message);
}

void CSignatureViewing::CloseDrawings() {
  drawing1_.drawing->Close();
  if (compareMode_) drawing2_.drawing->Close();
}

// Both ways of closing close the drawings before done() ends the dialog.
void CSignatureViewing::accept() {
  CloseDrawings();
  done(kIdOk);
}

void CSignatureViewing::reject() {
  CloseDrawings();
  done(kIdCancel);
}

void CSignatureViewing::Replay() {
  // The still mode is set first, so that setting replay is a change of mode rather than a repeat
  // of the current one.
  drawing1_.drawing->SetDrawMode(kDrawStill);
  drawing1_.drawing->SetDrawMode(kDrawReplay);
}

void CSignatureViewing::SetGraphButtonEnabled(int buttonId, bool enabled) {
  // An id with no control, such as a graph button that a layout lacks, is skipped.
  if (QWidget* button = Control(buttonId)) button->setEnabled(enabled);
}

void CSignatureViewing::SaveImage() {
  std::optional<std::string> path = setup_.pickImagePath(this);
  if (!path) return;
  SignaturePicture picture;
  // The picture is decoded again from the first signature with the session's keys. The note is
  // what the image shows when the picture holds no points.
  DecodePicture(signature1_, picture, setup_.formatKeys);
  const std::string note = SignatureDrawingTexts(setup_.language).noPoints;
  // On failure, the message names the path through the imageNotSaved text.
  if (SaveSignatureImage(picture, *path, note)) return;
  UiMessage message;
  message.text = FormatText(ViewingTexts(setup_.language).imageNotSaved, {*path});
  message.caption = LoadString(MessageId::Caption, setup_.language);
  message.icon = BoxIcon::Stop;
  message.systemModal = false;
  setup_.showMessage(this, message);
}

void CSignatureViewing::CopyImage() {
  SignaturePicture picture;
  DecodePicture(signature1_, picture, setup_.formatKeys);
  CopySignatureImage(picture, SignatureDrawingTexts(setup_.language).noPoints);
}

}  // namespace kv

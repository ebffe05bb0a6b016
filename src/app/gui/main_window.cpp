/*
 * Builds and drives the main window. The constructor creates the buttons and the document view,
 * sends the UI port's progress reports to CommandProgress, then builds the Session with a display
 * proxy over the view. Each command goes through RunCommand: it disables the five command buttons,
 * starts the progress and hands the command to the worker. OnCommandFinished then sets the buttons
 * from the session's flags again. Closing sets closing_, stops a running command by cancelling the
 * port and shutting the bridge, and saves the window size to the profile. Start-up and dropped
 * files use the same RunCommand path.
 */
#include "app/gui/main_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "app/gui/about_dialog.h"
#include "app/gui/application_icon.h"
#include "app/gui/dialog_units.h"
#include "app/gui/display_proxy.h"
#include "app/gui/window_texts.h"
#include "app/open_document.h"
#include "app/session_check.h"
#include "app/settings.h"
#include "app/show_signature_data.h"
#include "components/qt/qt_document_display.h"
#include "export/export_signature_data.h"

namespace kv::gui {
namespace {

// Settings group that holds Width, Height and Maximized; ShowAtStart reads it and SaveWindowSize
// writes it.
constexpr const char* kWindowGroup = "Window";
// The document view's margins from the client area's right and bottom edges.
constexpr int kViewRightMargin = 5;
constexpr int kViewBottomMargin = 65;
// The bottom margin was worked out for a view starting 62 pixels down; a
// taller font starts it lower and the margin grows with it.
constexpr int kViewTopForBottomMargin = 62;

// Collects the document view's labels in the window's language, for the view built in
// CreateControls.
DocumentDisplayTexts DisplayTexts(Language language) {
  DocumentDisplayTexts t;
  t.pages.pageNotShown = Text(UiText::PageNotShown, language);
  t.pages.pageRendering = Text(UiText::PageRendering, language);
  t.pages.noDocument = Text(UiText::NoDocument, language);
  t.page = Text(UiText::PageLabel, language);
  t.ofCount = Text(UiText::PageOfCount, language);
  t.previousPage = Text(UiText::PreviousPage, language);
  t.nextPage = Text(UiText::NextPage, language);
  t.zoom = Text(UiText::ZoomLabel, language);
  t.fitWidth = Text(UiText::FitWidth, language);
  t.fitPage = Text(UiText::FitPage, language);
  t.zoomIn = Text(UiText::ZoomIn, language);
  t.zoomOut = Text(UiText::ZoomOut, language);
  return t;
}

// `label` broken at the blank that leaves its longer line shortest, when it
// is wider than `room`.
QString TwoLineLabel(const QString& label, const QFontMetrics& metrics, int room) {
  // A label that fits is returned unchanged; only wider ones are split.
  if (metrics.horizontalAdvance(label) <= room) return label;
  QString best = label;
  int bestWidth = metrics.horizontalAdvance(label);
  // Tries each blank in turn until indexOf returns -1. For example, if "Open" is 30 wide, "the
  // document" 80, "Open the" 55 and "document" 55, breaking after "Open" gives 80 and breaking
  // after "the" gives 55, so the second break wins.
  for (qsizetype i = label.indexOf(QLatin1Char(' ')); i > 0; i = label.indexOf(QLatin1Char(' '), i + 1)) {
    const int width = std::max(metrics.horizontalAdvance(label.left(i)), metrics.horizontalAdvance(label.mid(i + 1)));
    // Strict less-than keeps the earlier blank on a tie, and keeps the unbroken label when no
    // split is narrower than it.
    if (width < bestWidth) {
      bestWidth = width;
      best = label.left(i) + QLatin1Char('\n') + label.mid(i + 1);
    }
  }
  return best;
}

// The one local file a drag carries, if that is all it carries.
std::optional<QString> DraggedFile(const QMimeData* data) {
  // A drag carrying no URL, or more than one, is rejected, so an accepted drop always names
  // exactly one file.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().first();
  // Non-local URLs are refused; only paths that can be opened as files pass.
  if (!url.isLocalFile()) return std::nullopt;
  return url.toLocalFile();
}

}  // namespace

// bridge_ takes this window as its user-interface context, and port_ holds bridge_ by reference,
// so bridge_ must be constructed before port_.
CKeldravistaDlg::CKeldravistaDlg(WindowOptions options)
    : QDialog(nullptr, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      options_(std::move(options)),
      language_(options_.session.language),
      bridge_(this),
      port_(bridge_, this, language_),
      worker_(this) {
  setWindowTitle(QString::fromStdString(LoadString(MessageId::Caption, language_)));
  setWindowIcon(ApplicationIcon());
  setAcceptDrops(true);
  CreateControls();
  // The progress callbacks read the port's count of open dialogs and set the port's cancel flag
  // when the user presses Cancel.
  progress_ = std::make_unique<CommandProgress>(
      this, language_, [this] { return port_.openDialogs(); }, [this] { port_.SetCancelled(true); });
  // The port posts progress through the bridge, so this runs on the user-interface thread and may
  // touch the progress widget.
  port_.onProgress = [this](int done, int total) { progress_->Report(done, total); };

  // The session reads the settings now and writes them when the window goes.
  SessionComponents components =
      StandardComponents(std::make_unique<DisplayProxy>(bridge_, documentView_));
  components.padOptionsFile = options_.padOptionsFile;
  // The session is built last because it takes the port and the components. ConnectCommands
  // dereferences session_ in its handlers, so it comes after.
  session_ = std::make_unique<Session>(port_, std::move(components), options_.session);
  ConnectCommands();
}

CKeldravistaDlg::~CKeldravistaDlg() {
  // The running command uses *session_, so it is stopped before the session is destroyed.
  StopCommand();
  session_.reset();
}

void CKeldravistaDlg::CreateControls() {
  // Positions below are dialog units that DialogUnits converts from the font, so the layout scales
  // with the font.
  const DialogUnits units(font());
  resize(units.Size(481, 298));
  setMinimumSize(720, 400);

  auto makeButton = [&](UiText text, int x, int y, int w, int h, bool enabled) {
    auto* button = new QPushButton(Text(text, language_), this);
    button->setGeometry(units.Rect(x, y, w, h));
    button->setEnabled(enabled);
    button->setAutoDefault(false);
    return button;
  };
  // Arguments are x, y, width and height in dialog units, then whether the button starts enabled.
  openButton_ = makeButton(UiText::OpenDocumentButton, 1, 1, 60, 35, true);
  openButton_->setDefault(true);
  keyButton_ = makeButton(UiText::OpenKeyButton, 64, 1, 60, 35, true);
  showButton_ = makeButton(UiText::ShowButton, 154, 1, 83, 35, true);
  checkButton_ = makeButton(UiText::CheckButton, 240, 1, 83, 35, false);
  exportButton_ = makeButton(UiText::ExportButton, 325, 1, 83, 35, false);
  aboutButton_ = makeButton(UiText::AboutButton, 431, 1, 50, 16, true);
  exitButton_ = makeButton(UiText::ExitButton, 431, 19, 50, 16, true);
  // A label too long for its button breaks over two lines, as in the tall
  // buttons of the template.
  for (QPushButton* b : {openButton_, keyButton_, showButton_, checkButton_, exportButton_})
    b->setText(TwoLineLabel(b->text(), b->fontMetrics(), b->width() - 8));

  documentView_ = new QtDocumentDisplay(this, DisplayTexts(language_));
  documentView_->setGeometry(units.Rect(4, 38, 477, 258));
  // The view's pixel top after unit conversion; resizeEvent uses it to grow the bottom margin.
  viewTop_ = documentView_->y();

  // Only About and Exit are placed by layout managers, which move them on each resize.
  aboutLayout_.Attach(this);
  exitLayout_.Attach(this);
  aboutLayout_.Register(kIdAbout, aboutButton_);
  exitLayout_.Register(kIdExit, exitButton_);
}

void CKeldravistaDlg::ConnectCommands() {
  connect(openButton_, &QPushButton::clicked, this, [this] { RunCommand([this] { OpenDocument(*session_); }); });
  connect(keyButton_, &QPushButton::clicked, this, [this] { RunCommand([this] { session_->OpenKeyFile(); }); });
  // Show, Check and Export take session_->Request() on the user-interface thread when clicked,
  // before the worker starts.
  connect(showButton_, &QPushButton::clicked, this,
          [this] { RunCommand([this, request = session_->Request()] { ShowSignatureData(*session_, request); }); });
  connect(checkButton_, &QPushButton::clicked, this, [this] { RunCommand([this, request = session_->Request()] { CheckIntegrity(*session_, request); }); });
  connect(exportButton_, &QPushButton::clicked, this,
          [this] { RunCommand([this, request = session_->Request()] { ExportSignatureData(*session_, request); }); });
  connect(aboutButton_, &QPushButton::clicked, this, &CKeldravistaDlg::ShowAbout);
  // close ends in done(), so Exit also stops a running command and saves the window size.
  connect(exitButton_, &QPushButton::clicked, this, &QDialog::close);
}

// Maps the template's control ids to buttons; any other id, kIdDocumentView included, gives
// nullptr.
QPushButton* CKeldravistaDlg::button(int id) const {
  switch (id) {
    case kIdOpenDocument: return openButton_;
    case kIdOpenKey: return keyButton_;
    case kIdShow: return showButton_;
    case kIdCheck: return checkButton_;
    case kIdExport: return exportButton_;
    case kIdAbout: return aboutButton_;
    case kIdExit: return exitButton_;
    default: return nullptr;
  }
}

void CKeldravistaDlg::ShowAtStart() {
  bool maximised = true;
  // Without a profile the window always opens maximised.
  if (options_.session.useProfile) {
    ProfileSettings window(options_.session.settingsPath, kWindowGroup);
    // atoi gives 0 for a missing or non-numeric value, and the check below then keeps the size set
    // in CreateControls.
    const int width = std::atoi(window.ReadString("Width").c_str());
    const int height = std::atoi(window.ReadString("Height").c_str());
    // expandedTo keeps a stored size from going under the minimum; a stored 600x300 opens as
    // 720x400.
    if (width > 0 && height > 0) resize(QSize(width, height).expandedTo(minimumSize()));
    // Only an explicit "0" opens the window unmaximised; a missing key counts as "1".
    maximised = window.ReadString("Maximized", "1") != "0";
  }
  if (maximised) {
    showMaximized();
  } else {
    show();
  }
  // The zero-delay timer runs start-up once the event loop runs, so the window is shown before
  // Initialise opens the command-line document and any dialog it asks for.
  QTimer::singleShot(0, this, [this] {
    RunCommand([this] { session_->Initialise(options_.commandLineDocument); });
  });
}

bool CKeldravistaDlg::RunCommand(std::function<void()> command) {
  // Refused while closing or while a command runs; the caller gets false and nothing changes.
  if (closing_ || worker_.running()) return false;
  // Clears a Cancel left over from the previous command.
  port_.SetCancelled(false);
  // About and Exit stay enabled during a command.
  for (QPushButton* b : {openButton_, keyButton_, showButton_, checkButton_, exportButton_}) b->setEnabled(false);
  progress_->Begin();
  return worker_.Start(std::move(command), [this] { OnCommandFinished(); });
}

void CKeldravistaDlg::OnCommandFinished() {
  // The progress ends even while closing; button updates and the signal are skipped then.
  progress_->End();
  if (closing_) return;
  FollowSession();
  emit commandFinished();
}

void CKeldravistaDlg::FollowSession() {
  openButton_->setEnabled(true);
  keyButton_->setEnabled(true);
  // The last three buttons follow flags the session set during the command.
  showButton_->setEnabled(session_->showButtonEnabled);
  checkButton_->setEnabled(session_->checkButtonEnabled);
  exportButton_->setEnabled(session_->exportButtonEnabled);
  // An empty title keeps the current one; decodeName reads the session's title in the local
  // file-name encoding.
  if (!session_->windowTitle.empty()) setWindowTitle(QFile::decodeName(session_->windowTitle.c_str()));
}

void CKeldravistaDlg::ShowAbout() {
  // open() makes it window-modal without blocking; WA_DeleteOnClose frees it.
  auto* about = new CAboutDlg(this, language_);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->open();
}

void CKeldravistaDlg::StopCommand() {
  // Between commands there is nothing to stop.
  if (!worker_.running()) return;
  // Every question the command still asks is answered Cancel at once, and
  // long work stops at its next progress report.
  port_.SetCancelled(true);
  bridge_.Shut();
  // Blocks the user-interface thread until the command returns; cancelling and shutting the bridge
  // come first so that the command's pending questions are released.
  worker_.Wait();
}

void CKeldravistaDlg::SaveWindowSize() {
  if (!options_.session.useProfile) return;
  ProfileSettings window(options_.session.settingsPath, kWindowGroup);
  // When maximised, the normal geometry is stored, so an unmaximised start gets the earlier size.
  const QSize size = isMaximized() ? normalGeometry().size() : this->size();
  // An invalid or empty size leaves the stored Width and Height as they were.
  if (size.isValid() && !size.isEmpty()) {
    window.WriteInt("Width", size.width());
    window.WriteInt("Height", size.height());
  }
  window.WriteInt("Maximized", isMaximized() ? 1 : 0);
}

void CKeldravistaDlg::done(int result) {
  // Each way of closing passes here. closing_ is set first so that RunCommand, drags and
  // OnCommandFinished leave the window alone from now on.
  closing_ = true;
  StopCommand();
  SaveWindowSize();
  QDialog::done(result);
}

void CKeldravistaDlg::keyPressEvent(QKeyEvent* event) {
  // Escape and Ctrl+Break would end a dialog; this window ends only by Exit or its close box.
  const bool controlBreak = event->key() == Qt::Key_Pause && (event->modifiers() & Qt::ControlModifier);
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Cancel || controlBreak) {
    event->accept();
    return;
  }
  // Other keys keep QDialog's handling, such as Enter on the default button.
  QDialog::keyPressEvent(event);
}

void CKeldravistaDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int cx = width();
  const int cy = height();
  aboutLayout_.Relayout(cx, cy);
  exitLayout_.Relayout(cx, cy);
  if (documentView_ != nullptr) {
    // For example, viewTop_ = 70 gives a margin of 65 + 8 = 73; a view starting at or above 62
    // keeps 65.
    const int bottomMargin = kViewBottomMargin + std::max(0, viewTop_ - kViewTopForBottomMargin);
    // std::max keeps both sizes non-negative when the window is smaller than the margins.
    documentView_->resize(std::max(0, cx - kViewRightMargin), std::max(0, cy - bottomMargin));
    documentView_->raise();
    documentView_->show();
    documentView_->Refresh(0);
  }
}

void CKeldravistaDlg::dragEnterEvent(QDragEnterEvent* event) {
  // While a command runs or the window closes the drag is not accepted, so no drop is offered.
  if (!closing_ && !worker_.running() && DraggedFile(event->mimeData())) event->acceptProposedAction();
}

void CKeldravistaDlg::dropEvent(QDropEvent* event) {
  std::optional<QString> file = DraggedFile(event->mimeData());
  // Checked again, since a command may have started between the drag entering and the drop.
  if (!file || closing_ || worker_.running()) return;
  event->acceptProposedAction();
  // The same steps as "Open the PDF/TIFF...", with the dropped file as the choice.
  port_.AnswerNextDocumentPick(QFile::encodeName(*file).toStdString());
  RunCommand([this] { OpenDocument(*session_); });
}

}  // namespace kv::gui

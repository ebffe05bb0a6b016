/*
 * Assembles a Session from the caller's components and fills each empty one with our own: the qpdf
 * engine and PDF seal, the libtiff TIFF seal, a headless view, the SD2 pad library and a new
 * shared document. With useProfile, the constructor reads Keyfile and LastPDF, and the destructor
 * writes them back with ShowStats after freeing the TIFF image and the components. Initialise
 * follows construction and checks both seal components before opening the command-line document.
 */
#include "app/session.h"

#include "app/pad_components.h"
#include "base/ini_file.h"
#include "components/headless_document_display.h"
#include "components/libtiff_tiff_seal.h"
#include "components/qpdf_document_engine.h"
#include "components/qpdf_pdf_seal.h"
#include "components/sd2_library.h"
#include "crypto/format_keys.h"

namespace kv {
namespace {

// The [FormatKeys] settings of `settingsPath`, each bad one told once. Without
// a settings file the built-in keys hold.
FormatKeySettings ReadFormatKeys(const std::string& settingsPath, const Messenger& messenger) {
  IniFile ini = IniFile::Load(settingsPath).value_or(IniFile{});
  std::vector<std::string> problems;
  FormatKeySettings keys = FormatKeySettings::FromIni(ini, problems);
  for (const std::string& problem : problems) messenger.TellText(problem, BoxIcon::Exclamation);
  return keys;
}

// The components the caller gave, else ours.
PadComponents SessionPads(UiPort& port, std::optional<PadComponents>& given, const std::string& settingsPath) {
  // Moving out of *given leaves the optional engaged, so the constructor's later
  // components.pads.has_value() test still sees that the caller supplied pads.
  if (given) return std::move(*given);
  return StandardPadComponents(port, ScriptedPadRecord(settingsPath));
}

}  // namespace

SessionComponents StandardComponents(std::unique_ptr<DocumentDisplay> view) {
  SessionComponents components;
  // The engine and PDF seal take the components' shared document, and so does the headless view
  // when no view is given, so all of them see one open document.
  components.documentEngine = std::make_unique<QpdfDocumentEngine>(components.documents);
  components.pdfSeal = std::make_unique<QpdfPdfSeal2>(components.documents);
  components.tiffSeal = std::make_unique<LibtiffTiffSeal>();
  components.documentView =
      view ? std::move(view) : std::make_unique<HeadlessDocumentDisplay>(components.documents);
  return components;
}

// Members initialise in declaration order, and options is declared before formatKeys and
// padCapture; they read this->options because the parameter has been moved from by then.
Session::Session(UiPort& port, SessionComponents components, SessionOptions options)
    : port(port),
      options(std::move(options)),
      formatKeys(ReadFormatKeys(this->options.settingsPath, Messenger{port, this->options.language})),
      padCapture(SessionPads(port, components.pads, this->options.settingsPath),
                 Messenger{port, this->options.language}),
      documentEngine(std::move(components.documentEngine)),
      pdfSeal(std::move(components.pdfSeal)),
      tiffSeal(std::move(components.tiffSeal)),
      documentView(std::move(components.documentView)),
      padLibrary(components.padLibrary ? std::move(components.padLibrary)
                                       : PadLibraryFactory(MakeSd2Library)),
      documents(components.documents ? std::move(components.documents) : std::make_shared<SharedDocuments>()),
      padOptionsFile(std::move(components.padOptionsFile)) {
  if (this->options.useProfile) {
    ProfileSettings profile(this->options.settingsPath);
    keyFilePath = profile.ReadString("Keyfile");
    // A stored path too short to name a file, such as an empty Keyfile entry, becomes kNoKeyPath.
    if (!NamesAFile(keyFilePath)) keyFilePath = kNoKeyPath;
    documentPath = profile.ReadString("LastPDF");
  } else {
    keyFilePath = kNoKeyPath;
  }
  // Our own components can take a signature when the port shows the
  // on-screen pad or the settings name a record file.
  padConfigured_ = padCapture.HasComponents() &&
                   (components.pads.has_value() || port.OffersScreenPad() ||
                    !ScriptedPadRecord(this->options.settingsPath).empty());
}

Session::~Session() {
  tiffImage.Free();
  if (documentEngine) documentEngine->LoadFromFile("");
  documentEngine.reset();
  pdfSeal.reset();
  tiffSeal.reset();
  // When Initialise returned early the paths were never normalised, so kNoKeyPath can be written
  // back as Keyfile here.
  if (options.useProfile) {
    ProfileSettings profile(options.settingsPath);
    profile.WriteString("Keyfile", keyFilePath);
    profile.WriteString("LastPDF", documentPath);
    profile.WriteInt("ShowStats", showStats ? 1 : 0);
  }
}

void Session::Initialise(const std::optional<std::string>& commandLineDocument) {
  // A missing engine is not reported here: the opens report it.
  if (!tiffSeal) {
    // A missing seal component ends start-up here: the view is not started, no document is opened
    // and the buttons keep their template state.
    Tell(MessageId::TiffSealInitFailed, BoxIcon::Information);
    return;
  }
  if (!pdfSeal) {
    Tell(MessageId::PdfSealInitFailed, BoxIcon::Information);
    return;
  }
  if (documentView) documentView->Start(0);
  if (commandLineDocument && !commandLineDocument->empty()) {
    if (!OpenFromCommandLine(*commandLineDocument).opened()) return;
  }
  // kNoKeyPath, and any other path naming no file, becomes empty here.
  if (!NamesAFile(keyFilePath)) keyFilePath.clear();
  if (!NamesAFile(documentPath)) documentPath.clear();
  if (CharacterCount(keyPassword.view()) < kShortestPassword) keyPassword.Clear();
  UpdateButtons();
}

void Session::UpdateButtons() {
  // All three buttons follow documentLoaded alone; keyLoaded plays no part.
  showButtonEnabled = documentLoaded;
  checkButtonEnabled = documentLoaded;
  exportButtonEnabled = documentLoaded;
}

}  // namespace kv

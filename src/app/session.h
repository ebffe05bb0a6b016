#pragma once
// The main window's state and its commands without a widget: what the open
// document is, which key file and password the operator gave, the components
// that read documents, and the flags the buttons follow. The Qt window, the
// command-line tool and the tests each drive one Session through a UiPort.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_outcomes.h"
#include "app/command_request.h"
#include "app/messenger.h"
#include "app/pad_capture.h"
#include "app/path_lengths.h"
#include "app/settings.h"
#include "app/string_table.h"
#include "app/ui_port.h"
#include "base/bytes.h"
#include "base/secret.h"
#include "components/document_display.h"
#include "components/document_engine.h"
#include "components/global_block.h"
#include "components/pdf_seal.h"
#include "components/shared_documents.h"
#include "components/tiff_seal.h"
#include "crypto/format_keys.h"
#include "crypto/pad_library.h"

namespace kv {

// The outside components a session works with. A missing seal component is
// reported at initialisation; a missing engine makes PDF opens fail.
struct SessionComponents {
  std::unique_ptr<DocumentEngine> documentEngine;
  std::unique_ptr<PdfSeal2> pdfSeal;
  std::unique_ptr<TiffSeal> tiffSeal;
  std::unique_ptr<DocumentDisplay> documentView;
  // Opens signature data of version "11"; without one the session uses our
  // SD2 library.
  PadLibraryFactory padLibrary;
  // The opened document the components share; the session holds an open
  // TIFF through it too.
  std::shared_ptr<SharedDocuments> documents = std::make_shared<SharedDocuments>();
  // The pad capture components; without them the session makes its own:
  // the scripted pad when the settings name a record file, else the
  // on-screen pad of the port.
  std::optional<PadComponents> pads;
  // The signing product's pad options file; empty: the first
  // "Valdrone/Penmark Suite/Options.ini" in the system configuration folders.
  std::string padOptionsFile;
};

// Our implementations: the qpdf engine and PDF seal, the libtiff TIFF seal,
// and the given view (a headless one when none is given), sharing one
// opened document.
SessionComponents StandardComponents(std::unique_ptr<DocumentDisplay> view = nullptr);

struct SessionOptions {
  std::string settingsPath = UserSettingsPath();
  // Read Keyfile and LastPDF at the start and write them back (with
  // ShowStats) at the end. Off for the command-line tool, whose runs must not
  // change what the desktop program remembers.
  bool useProfile = true;
  Language language = LanguageFromLocale();
};

// The placeholder for a key path that was never chosen: too short to name a
// file (NamesAFile).
inline constexpr const char* kNoKeyPath = "/";

class Session {
 public:
  Session(UiPort& port, SessionComponents components, SessionOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Start-up once the window stands: checks the components, starts the view,
  // opens the document of the command line and normalises the paths.
  void Initialise(const std::optional<std::string>& commandLineDocument);

  // Opens `path` as the command line names it (no search for an embedded PDF
  // in a TIFF). Failed after a message when it cannot be opened.
  OpenResult OpenFromCommandLine(const std::string& path);

  void UpdateButtons();

  // Whether the viewing dialog offers the capture of a reference signature:
  // some pad can take one.
  bool PadConfigured() const { return padConfigured_; }

  // "Open the RSA key file...", and its body that the other commands run
  // when they need a key.
  void OpenKeyFile();
  bool LoadKey();
  // LoadKey for a running command: the key chosen, when it holds.
  std::optional<CommandKey> ChooseKey();

  // A command's request from what the window holds now.
  CommandRequest Request() const { return {documentPath, CommandKey(keyFilePath, keyPassword.Copy()), showStats}; }

  // Shows string `id` with the caption string, formatted with `args`.
  void Tell(MessageId id, BoxIcon icon, const std::vector<MessageArg>& args = {},
            bool systemModal = true) {
    messenger().Tell(id, icon, args, systemModal);
  }
  Messenger messenger() const { return Messenger{port, options.language}; }

  UiPort& port;
  const SessionOptions options;
  // The [FormatKeys] overrides of this session's settings, read once at the
  // start; every command decrypts and verifies with them.
  const FormatKeySettings formatKeys;
  PadCapture padCapture;

  // What the commands read and write, named as the window's members.
  std::string documentPath;
  std::string keyFilePath;
  SecretText keyPassword;
  bool showStats = false;
  bool documentLoaded = false;
  bool keyLoaded = false;
  bool isPdfDocument = false;
  bool isTiffDocument = false;
  GlobalBlock tiffImage;
  int configuredPadType = -1;
  int padSubtype = -1;
  std::string referencePadInfo;
  Bytes referenceSignature;

  std::unique_ptr<DocumentEngine> documentEngine;
  std::unique_ptr<PdfSeal2> pdfSeal;
  std::unique_ptr<TiffSeal> tiffSeal;
  std::unique_ptr<DocumentDisplay> documentView;
  const PadLibraryFactory padLibrary;
  const std::shared_ptr<SharedDocuments> documents;
  std::string padOptionsFile;

  // What the window shows: its title and the three switched buttons, which
  // start as the window template has them.
  std::string windowTitle;
  bool showButtonEnabled = true;
  bool checkButtonEnabled = false;
  bool exportButtonEnabled = false;

 private:
  bool padConfigured_ = false;
};

}  // namespace kv

#pragma once
// What the open and show commands came to, for the callers that go on from
// there (the command-line tool's JSON and exit status, the window, tests).
// The user has been told already; these never need a message read back.

namespace kv {

enum class OpenOutcome {
  Opened,
  NotChosen,  // the file dialog was cancelled: nothing changed
  Cancelled,  // stopped at the user's request: no document is loaded
  Failed,     // told to the user; `OpenResult::failure` says what failed
};

enum class OpenFailure {
  None,
  NoView,                // the window has no document view to show it in
  NotADocument,          // neither PDF nor little-endian TIFF by its first bytes
  TiffUnreadable,        // the file could not be read
  TooManyTiffPages,
  TiffRefused,           // the TIFF component does not take it
  ExtractedPdfNotSaved,  // the PDF inside the TIFF could not be written
  PdfUnreadable,         // the document engine cannot read it
  PdfNeedsPassword,
  DisplayFailed,
};

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Failed;
  OpenFailure failure = OpenFailure::None;

  bool opened() const { return outcome == OpenOutcome::Opened; }
  static OpenResult Fail(OpenFailure why) { return {OpenOutcome::Failed, why}; }
};

enum class ShowOutcome {
  Finished,      // every signature was offered (some may not have decrypted)
  NoDocument,    // nothing open
  NoSignatures,  // the document has no signature to show
  NoKey,         // no usable key: the key dialog was cancelled or the key refused
  Stopped,       // a signature could not be read or decrypted, which ends the walk
  Cancelled,     // the user cancelled the viewing dialog or the progress
};

struct ShowResult {
  ShowOutcome outcome = ShowOutcome::Finished;
  int shown = 0;  // signatures put in the viewing dialog
};

}  // namespace kv

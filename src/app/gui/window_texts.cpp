/*
 * Returns the window texts in English or German. Lookup keeps each text as a pair of UTF-8
 * literals chosen by a switch on the id, and Text picks one side and turns it into a QString.
 * Texts with %1 or %2 come back unfilled, for the caller to fill in.
 */
#include "app/gui/window_texts.h"

namespace kv::gui {
namespace {

// Holds two pointers to string literals that last for the whole program, so an Entry can be copied
// by value at no cost and owns nothing.
struct Entry {
  const char* english;
  const char* german;
};

// The switch has no default, so an id outside the listed enumerators, such as a value cast from a
// wrong integer, falls through to the empty pair at the end.
Entry Lookup(UiText id) {
  switch (id) {
    case UiText::OpenDocumentButton: return {"Open the PDF/TIFF...", "PDF/TIFF öffnen..."};
    case UiText::OpenKeyButton: return {"Open the RSA key file...", "RSA-Schlüssel öffnen..."};
    case UiText::ShowButton: return {"Show the signature data...", "Signaturdaten anzeigen..."};
    case UiText::CheckButton: return {"Check the document integrity...", "Dokumentintegrität prüfen..."};
    case UiText::ExportButton: return {"Export the signature data...", "Signaturdaten exportieren..."};
    case UiText::AboutButton: return {"About...", "Info..."};
    case UiText::ExitButton: return {"Exit", "Beenden"};
    case UiText::DocumentDialogTitle: return {"Open", "Öffnen"};
    case UiText::WorkingTitle: return {"Valdrone Keldra Vista", "Valdrone Keldra Vista"};
    case UiText::WorkingLabel: return {"Working...", "Bitte warten..."};
    // Both languages keep %1 and %2 in the same order, so one fill works for both: filling 3 and
    // 10 gives "Working... 3 of 10" or "Bitte warten... 3 von 10".
    case UiText::ProgressLabel: return {"Working... %1 of %2", "Bitte warten... %1 von %2"};
    case UiText::CancelButton: return {"Cancel", "Abbrechen"};
    case UiText::KeyDialogTitle:
      return {"Position and password for private key", "Position und Passwort für privaten Schlüssel"};
    case UiText::KeyFileExplanation:
      // Adjacent string literals are joined into one literal at compile time, so each language
      // still gets a single C string.
      return {"Please specify the file containing your private key to decrypt the stored biometric "
              "signature data.The key should be stored in P12/PFX or PEM format (Privacy Enhanced Mail).",
              "Bitte geben Sie die Datei an, die Ihren privaten Schlüssel zum Entschlüsseln der "
              "gespeicherten biometrischen Signaturdaten enthält. Der Schlüssel sollte im Format "
              "P12/PFX oder PEM (Privacy Enhanced Mail) gespeichert sein."};
    case UiText::KeyFileLabel: return {"Key file:", "Schlüsseldatei:"};
    // In Qt button text, an '&' before a letter marks that letter as the keyboard mnemonic, so the
    // English and German buttons get different shortcut letters (F and D).
    case UiText::KeyFileButton: return {"&File...", "&Datei..."};
    case UiText::PasswordExplanation:
      return {"Please enter the password for the key file of the private key.\n"
              "If the file do not need a password, leave this field empty.",
              "Bitte geben Sie das Passwort für die Schlüsseldatei des privaten Schlüssels ein.\n"
              "Wenn die Datei kein Passwort benötigt, lassen Sie dieses Feld leer."};
    case UiText::PasswordLabel: return {"Password:", "Passwort:"};
    case UiText::OkButton: return {"OK", "OK"};
    case UiText::AboutTitle: return {"About Valdrone Keldra Vista", "Info über Valdrone Keldra Vista"};
    case UiText::AboutMaker:
      return {"Valdrone Keldra Vista\nReads back the handwritten signatures of signed documents.\n"
              "Made by Valdrone.",
              "Valdrone Keldra Vista\nLiest die handschriftlichen Unterschriften signierter Dokumente.\n"
              "Hergestellt von Valdrone."};
    case UiText::PageLabel: return {"Page", "Seite"};
    case UiText::PageOfCount: return {"of %1", "von %1"};
    case UiText::PreviousPage: return {"Previous page", "Vorige Seite"};
    case UiText::NextPage: return {"Next page", "Nächste Seite"};
    case UiText::ZoomLabel: return {"Zoom", "Zoom"};
    case UiText::FitWidth: return {"Fit width", "Seitenbreite"};
    case UiText::FitPage: return {"Fit page", "Ganze Seite"};
    case UiText::ZoomIn: return {"Zoom in", "Vergrößern"};
    case UiText::ZoomOut: return {"Zoom out", "Verkleinern"};
    case UiText::PageNotShown: return {"This page cannot be displayed.", "Diese Seite kann nicht angezeigt werden."};
    case UiText::PageRendering: return {"Loading page...", "Seite wird geladen..."};
    case UiText::NoDocument: return {"No document open", "Kein Dokument geöffnet"};
  }
  // Reached only by an id that no case matches; Text then returns an empty QString.
  return {"", ""};
}

}  // namespace

// Any language other than German gets the English text. The German literals hold non-ASCII letters
// such as ö and ü, which fromUtf8 decodes correctly.
QString Text(UiText id, Language language) {
  Entry e = Lookup(id);
  return QString::fromUtf8(language == Language::German ? e.german : e.english);
}

}  // namespace kv::gui

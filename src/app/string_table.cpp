/*
 * Keeps every user-visible text in one constant table of rows, each holding an id, an English text
 * and a German text. The table is sorted by id, so a binary search finds a row without any setup
 * at startup. LoadString and FormatMessage both go through that search, and an id with no row
 * yields an empty text rather than an error. The language comes from the environment's locale
 * variables and is passed in with each lookup; nothing here stores it.
 */
#include "app/string_table.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace kv {
namespace {

// One row of the table. Both texts are string literals with static storage, so the table needs no
// construction, and a lookup copies the chosen text into a new string.
struct Entry {
  MessageId id;
  const char* english;
  const char* german;
};

// Sorted by id. The English texts are kept as the signing product words them,
// quirks included (2007 and 2009 carry a backslash before each apostrophe).
constexpr Entry kStrings[] = {
    {MessageId::Caption, "Valdrone Keldra Vista", "Valdrone Keldra Vista"},
    {MessageId::NoPadFound, "No Pad found!", "Kein Pad gefunden!"},
    {MessageId::PadDriverNotInstalled, "Pad driver not installed!", "Der Pad-Treiber ist nicht installiert!"},
    {MessageId::InkViewErrors, "Errors in the InkView component", "Fehler in der InkView-Komponente"},
    {MessageId::TiffSealInitFailed, "Initialization of the COM component \\'TiffSeal\\' failed",
     "Die Initialisierung der COM-Komponente 'TiffSeal' ist fehlgeschlagen"},
    {MessageId::PdfSealInitFailed, "Initialization of the COM component \\'PdfSeal2\\' failed",
     "Die Initialisierung der COM-Komponente 'PdfSeal2' ist fehlgeschlagen"},
    {MessageId::SpecifiedFileNotADocument, "The specified file is not a valid document!",
     "Die angegebene Datei ist kein gültiges Dokument!"},
    {MessageId::PdfEngineLoadFailed, "The file could not be loaded into the PDF Engine!",
     "Die Datei konnte nicht in die PDF-Engine geladen werden!"},
    {MessageId::TiffUnreadable, "The TIFF file could not be read from the disk!",
     "Die TIFF-Datei konnte nicht vom Datenträger gelesen werden!"},
    {MessageId::TiffEngineLoadFailed, "The file could not be loaded into the TIFF Engine!",
     "Die Datei konnte nicht in die TIFF-Engine geladen werden!"},
    {MessageId::PdfDisplayLoadFailed, "The file could not be loaded in the PDF display.",
     "Die Datei konnte nicht in der PDF-Anzeige geladen werden."},
    {MessageId::UnknownPad, "No pad configured or unknown device.",
     "Kein Pad konfiguriert oder unbekanntes Gerät."},
    {MessageId::PadNotInitialised, "The signature pad could not be initialized.",
     "Das Unterschriftenpad konnte nicht initialisiert werden."},
    {MessageId::PleaseSign, "Please sign it", "Bitte unterschreiben"},
    {MessageId::CaptureFailed, "The capture of the signature failed.",
     "Die Erfassung der Unterschrift ist fehlgeschlagen."},
    {MessageId::SignDataUnreadable, "The reading of the biometric signature data failed.",
     "Das Lesen der biometrischen Unterschriftsdaten ist fehlgeschlagen."},
    {MessageId::NotADocument, "The file is not a valid document!", "Die Datei ist kein gültiges Dokument!"},
    {MessageId::DocumentEngineLoadFailed, "The file could not be loaded into the Document Engine!",
     "Die Datei konnte nicht in die Dokument-Engine geladen werden!"},
    {MessageId::DisplayLoadFailed, "The file could not be loaded into the display.",
     "Die Datei konnte nicht in die Anzeige geladen werden."},
    {MessageId::KeyLoadFailed, "The loading of the private key failed.",
     "Das Laden des privaten Schlüssels ist fehlgeschlagen."},
    {MessageId::KeyDoesNotMatchOrWrongPassword, "The private key does not match to the document, or password is incorrect.",
     "Der private Schlüssel passt nicht zum Dokument, oder das Passwort ist falsch."},
    {MessageId::PrepareSignDataFailed, "The PrepareFITDigSigSigndata failed!", "PrepareFITDigSigSigndata ist fehlgeschlagen!"},
    {MessageId::SignDataNotConverted, "Failed to convert of the signature data!",
     "Die Unterschriftsdaten konnten nicht umgewandelt werden!"},
    {MessageId::SignDataNotStored, "Failed to store of the signature data!",
     "Die Unterschriftsdaten konnten nicht gespeichert werden!"},
    {MessageId::SelectExportFolder, "Please select an export folder:", "Bitte wählen Sie einen Ordner für den Export:"},
    {MessageId::KeyDoesNotMatchSignature, "The private key does not match to the signature in the document.",
     "Der private Schlüssel passt nicht zur Unterschrift im Dokument."},
    {MessageId::ExportFailedFor, "The export of the signature data for %s failed.",
     "Der Export der Unterschriftsdaten für %s ist fehlgeschlagen."},
    {MessageId::KeyDoesNotMatchDocument, "The private key does not match to the document.",
     "Der private Schlüssel passt nicht zum Dokument."},
    {MessageId::ExportSummary, "The %d signatures from %d exported successfully!",
     "%d von %d Unterschriften wurden erfolgreich exportiert!"},
    {MessageId::NoSignatureFields, "This document contains no encrypted Valdrone signature fields.",
     "Dieses Dokument enthält keine verschlüsselten Valdrone-Unterschriftsfelder."},
    {MessageId::PrepareSignDataFailedFor, "Prepare SignData for %s failed.",
     "Die Aufbereitung der Unterschriftsdaten für %s ist fehlgeschlagen."},
    {MessageId::NotYetSigned, "The signature field is not yet signed. No data to decode / display available.",
     "Das Unterschriftsfeld ist noch nicht unterschrieben. Es sind keine Daten zum "
     "Dekodieren oder Anzeigen vorhanden."},
    {MessageId::XmlParserMissing, "MSXML 4.0 Parser missing. Please install.",
     "Der MSXML-4.0-Parser fehlt. Bitte installieren Sie ihn."},
    {MessageId::NoDocumentLoaded, "There has been no document loaded.", "Es wurde kein Dokument geladen."},
    {MessageId::NoValidKey, "It has not selected a valid private key.",
     "Es wurde kein gültiger privater Schlüssel ausgewählt."},
    {MessageId::FieldValid,
     "--- V A L I D ----\n\n\nSignature field: %s\n\nName: %s\n\nReason: %s\n\nTimestamp: %s",
     "--- G Ü L T I G ----\n\n\nUnterschriftsfeld: %s\n\nName: %s\n\nGrund: %s\n\n"
     "Zeitstempel: %s"},
    {MessageId::WrongPassword, "The password for this private key is not correct!",
     "Das Passwort für diesen privaten Schlüssel ist nicht korrekt!"},
    {MessageId::FieldInvalid,
     "--- I N V A L I D ----\n\n\nSignature field: %s\n\nName: %s\n\nReason: %s\n\n"
     "Timestamp: %s",
     "--- U N G Ü L T I G ----\n\n\nUnterschriftsfeld: %s\n\nName: %s\n\nGrund: %s\n\n"
     "Zeitstempel: %s"},
    {MessageId::PdfUnreadable, "The PDF file could not be read.", "Die PDF-Datei konnte nicht gelesen werden."},
    {MessageId::NotSigned,
     "-- C A U T I O N ! --\n\nThe integrity of the document could not be verified.\n"
     "The document is not a document with signed signature fields!",
     "-- A C H T U N G ! --\n\nDie Integrität des Dokuments konnte nicht geprüft werden.\n"
     "Das Dokument enthält keine unterschriebenen Unterschriftsfelder!"},
    {MessageId::NotIntact,
     "-- C A U T I O N ! --\n\nThe integrity of the document is not intact.\n"
     "Probably this document has been modified after signing!",
     "-- A C H T U N G ! --\n\nDie Integrität des Dokuments ist nicht gewahrt.\n"
     "Vermutlich wurde das Dokument nach dem Unterschreiben verändert!"},
    {MessageId::Intact,
     "The integrity of the document is intact.\nThere were no changes after the signing.",
     "Die Integrität des Dokuments ist gewahrt.\n"
     "Nach dem Unterschreiben wurde nichts verändert."},
    {MessageId::CheckFailed, "When checking of the integrity of documents, an error has occurred!",
     "Bei der Prüfung der Integrität des Dokuments ist ein Fehler aufgetreten!"},
    {MessageId::NotATiff,
     "-- C A U T I O N ! --\n\nThe integrity of the document could not be verified.\n"
     "The document is not a valid TIFF file!",
     "-- A C H T U N G ! --\n\nDie Integrität des Dokuments konnte nicht geprüft werden.\n"
     "Das Dokument ist keine gültige TIFF-Datei!"},
    {MessageId::UnknownCheckError,
     "-- C A U T I O N ! --\n\nThe integrity of the document could not be verified.\n"
     "Unknown error occurred!",
     "-- A C H T U N G ! --\n\nDie Integrität des Dokuments konnte nicht geprüft werden.\n"
     "Ein unbekannter Fehler ist aufgetreten!"},
    {MessageId::ExtractedPdfNotSaved, "Cannot save temporary PDF File after extraction from TIFF",
     "Die aus der TIFF-Datei entnommene PDF-Datei kann nicht zwischengespeichert werden"},
    {MessageId::BiometricDataUnreadable, "The biometric data for %s could not be read.",
     "Die biometrischen Daten für %s konnten nicht gelesen werden."},
    {MessageId::PemKeyNotSupported, "KEY and PEM format is not supported for this document. Please use PKCS#12 (.pfx, .p12)!",
     "Das KEY- und das PEM-Format werden für dieses Dokument nicht unterstützt. Bitte "
     "verwenden Sie PKCS#12 (.pfx, .p12)!"},
    // Our own texts, beyond the signing product's table: limits that a
    // document reached, documents that need a password, and what a
    // signature leaves out of the document.
    {MessageId::TooManySignatureFields, "This document has %d signature fields; only the first %d are read.",
     "Dieses Dokument hat %d Signaturfelder; nur die ersten %d werden gelesen."},
    {MessageId::TooManyTiffPages, "The TIFF file has more than %d pages and is not read.",
     "Die TIFF-Datei hat mehr als %d Seiten und wird nicht gelesen."},
    {MessageId::NotWholeDocumentSigned, "The signature does not cover the whole document: %s of its %s bytes are signed.",
     "Die Signatur deckt nicht das ganze Dokument ab: %s von seinen %s Bytes sind signiert."},
    {MessageId::NeedsPassword, "The PDF document is protected by a password and cannot be read without it.",
     "Das PDF-Dokument ist durch ein Passwort geschützt und kann ohne dieses nicht gelesen werden."},
};

// Checked at compile time, so an entry added out of id order stops the build instead of making
// Find miss it. The check allows equal neighbours, so a duplicated id still compiles; the search
// then always lands on the first of the two, and StringIds lists that id twice.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }),
              "the lookup below searches the table by halves");

// Binary search over the sorted table. lower_bound yields the first row whose id is not below the
// one asked for. That row may carry a larger id, or be the end, when the asked-for id has no row.
const Entry* Find(MessageId id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const Entry& e, MessageId key) { return e.id < key; });
  // Only an exact match counts. For an id that falls between two rows, lower_bound points at the
  // higher one, which must not be returned in its place.
  return (it != std::end(kStrings) && it->id == id) ? it : nullptr;
}

}  // namespace

// Matching is case-sensitive and looks only at the language part. "de_AT" and "de.UTF-8" give
// German, while "dev", "DE_de" and an empty name give English.
Language LanguageFromLocaleName(std::string_view name) {
  if (!name.starts_with("de")) return Language::English;
  // Exactly "de": this returns before name[2] is read, which would be out of range for a
  // two-character name.
  if (name.size() == 2) return Language::German;
  // The character after "de" must separate the language from a territory, encoding or modifier;
  // otherwise the name merely begins with those two letters.
  char next = name[2];
  return (next == '_' || next == '.' || next == '@' || next == '-') ? Language::German
                                                                    : Language::English;
}

// LC_ALL is tried before LC_MESSAGES, and LC_MESSAGES before LANG. The first variable that is set
// and non-empty decides alone, even when it names no German locale. With LC_ALL=C and LANG=de_DE,
// for example, the answer is English.
Language LanguageFromLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An unset or empty variable is skipped rather than read as English, so the search goes on to
    // the next variable.
    if (value != nullptr && *value != '\0') return LanguageFromLocaleName(value);
  }
  // No variable is set: English, the same answer as for any locale that is not German.
  return Language::English;
}

// A missing id gives the empty text, with no fallback to the other language or to the id itself.
std::string LoadString(MessageId id, Language language) {
  const Entry* e = Find(id);
  if (e == nullptr) return {};
  // Any Language value other than German gets the English text.
  return language == Language::German ? e->german : e->english;
}

// The text is looked up first and its placeholders are filled afterwards by FormatText. An id
// without a row hands FormatText an empty template.
std::string FormatMessage(MessageId id, Language language, const std::vector<MessageArg>& args) {
  return FormatText(LoadString(id, language), args);
}

// Walks the table in its stored order, which the static_assert above keeps ascending; that is why
// the list comes out sorted without a sort here.
std::vector<MessageId> StringIds() {
  std::vector<MessageId> ids;
  for (const Entry& e : kStrings) ids.push_back(e.id);
  return ids;
}

}  // namespace kv

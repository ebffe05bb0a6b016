#include "app/string_table.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace kv {
namespace {

struct Entry {
  int id;
  const char* english;
  const char* german;
};

// Sorted by id. The English texts are kept as the signing product words them,
// quirks included (2007 and 2009 carry a backslash before each apostrophe).
constexpr Entry kStrings[] = {
    {2000, "Valdrone Keldra Vista", "Valdrone Keldra Vista"},
    {2003, "No Pad found!", "Kein Pad gefunden!"},
    {2004, "Pad driver not installed!", "Der Pad-Treiber ist nicht installiert!"},
    {2005, "Errors in the InkView component", "Fehler in der InkView-Komponente"},
    {2007, "Initialization of the COM component \\'TiffSeal\\' failed",
     "Die Initialisierung der COM-Komponente 'TiffSeal' ist fehlgeschlagen"},
    {2009, "Initialization of the COM component \\'PdfSeal2\\' failed",
     "Die Initialisierung der COM-Komponente 'PdfSeal2' ist fehlgeschlagen"},
    {2012, "The specified file is not a valid document!",
     "Die angegebene Datei ist kein gültiges Dokument!"},
    {2013, "The file could not be loaded into the PDF Engine!",
     "Die Datei konnte nicht in die PDF-Engine geladen werden!"},
    {2014, "The TIFF file could not be read from the disk!",
     "Die TIFF-Datei konnte nicht vom Datenträger gelesen werden!"},
    {2015, "The file could not be loaded into the TIFF Engine!",
     "Die Datei konnte nicht in die TIFF-Engine geladen werden!"},
    {2016, "The file could not be loaded in the PDF display.",
     "Die Datei konnte nicht in der PDF-Anzeige geladen werden."},
    {2017, "No pad configured or unknown device.",
     "Kein Pad konfiguriert oder unbekanntes Gerät."},
    {2018, "The signature pad could not be initialized.",
     "Das Unterschriftenpad konnte nicht initialisiert werden."},
    {2019, "Please sign it", "Bitte unterschreiben"},
    {2020, "The capture of the signature failed.",
     "Die Erfassung der Unterschrift ist fehlgeschlagen."},
    {2021, "The reading of the biometric signature data failed.",
     "Das Lesen der biometrischen Unterschriftsdaten ist fehlgeschlagen."},
    {2022, "The file is not a valid document!", "Die Datei ist kein gültiges Dokument!"},
    {2023, "The file could not be loaded into the Document Engine!",
     "Die Datei konnte nicht in die Dokument-Engine geladen werden!"},
    {2024, "The file could not be loaded into the display.",
     "Die Datei konnte nicht in die Anzeige geladen werden."},
    {2025, "The loading of the private key failed.",
     "Das Laden des privaten Schlüssels ist fehlgeschlagen."},
    {2026, "The private key does not match to the document, or password is incorrect.",
     "Der private Schlüssel passt nicht zum Dokument, oder das Passwort ist falsch."},
    {2027, "The PrepareFITDigSigSigndata failed!", "PrepareFITDigSigSigndata ist fehlgeschlagen!"},
    {2028, "Failed to convert of the signature data!",
     "Die Unterschriftsdaten konnten nicht umgewandelt werden!"},
    {2029, "Failed to store of the signature data!",
     "Die Unterschriftsdaten konnten nicht gespeichert werden!"},
    {2030, "Please select an export folder:", "Bitte wählen Sie einen Ordner für den Export:"},
    {2031, "The private key does not match to the signature in the document.",
     "Der private Schlüssel passt nicht zur Unterschrift im Dokument."},
    {2032, "The export of the signature data for %s failed.",
     "Der Export der Unterschriftsdaten für %s ist fehlgeschlagen."},
    {2033, "The private key does not match to the document.",
     "Der private Schlüssel passt nicht zum Dokument."},
    {2036, "The %d signatures from %d exported successfully!",
     "%d von %d Unterschriften wurden erfolgreich exportiert!"},
    {2037, "This document contains no encrypted Valdrone signature fields.",
     "Dieses Dokument enthält keine verschlüsselten Valdrone-Unterschriftsfelder."},
    {2038, "Prepare SignData for %s failed.",
     "Die Aufbereitung der Unterschriftsdaten für %s ist fehlgeschlagen."},
    {2039, "The signature field is not yet signed. No data to decode / display available.",
     "Das Unterschriftsfeld ist noch nicht unterschrieben. Es sind keine Daten zum "
     "Dekodieren oder Anzeigen vorhanden."},
    {2040, "MSXML 4.0 Parser missing. Please install.",
     "Der MSXML-4.0-Parser fehlt. Bitte installieren Sie ihn."},
    {2041, "There has been no document loaded.", "Es wurde kein Dokument geladen."},
    {2042, "It has not selected a valid private key.",
     "Es wurde kein gültiger privater Schlüssel ausgewählt."},
    {2043,
     "--- V A L I D ----\n\n\nSignature field: %s\n\nName: %s\n\nReason: %s\n\nTimestamp: %s",
     "--- G Ü L T I G ----\n\n\nUnterschriftsfeld: %s\n\nName: %s\n\nGrund: %s\n\n"
     "Zeitstempel: %s"},
    {2044, "The password for this private key is not correct!",
     "Das Passwort für diesen privaten Schlüssel ist nicht korrekt!"},
    {2045,
     "--- I N V A L I D ----\n\n\nSignature field: %s\n\nName: %s\n\nReason: %s\n\n"
     "Timestamp: %s",
     "--- U N G Ü L T I G ----\n\n\nUnterschriftsfeld: %s\n\nName: %s\n\nGrund: %s\n\n"
     "Zeitstempel: %s"},
    {2046, "The PDF file could not be read.", "Die PDF-Datei konnte nicht gelesen werden."},
    {2047,
     "-- C A U T I O N ! --\n\nThe integrity of the document could not be verified.\n"
     "The document is not a document with signed signature fields!",
     "-- A C H T U N G ! --\n\nDie Integrität des Dokuments konnte nicht geprüft werden.\n"
     "Das Dokument enthält keine unterschriebenen Unterschriftsfelder!"},
    {2048,
     "-- C A U T I O N ! --\n\nThe integrity of the document is not intact.\n"
     "Probably this document has been modified after signing!",
     "-- A C H T U N G ! --\n\nDie Integrität des Dokuments ist nicht gewahrt.\n"
     "Vermutlich wurde das Dokument nach dem Unterschreiben verändert!"},
    {2049,
     "The integrity of the document is intact.\nThere were no changes after the signing.",
     "Die Integrität des Dokuments ist gewahrt.\n"
     "Nach dem Unterschreiben wurde nichts verändert."},
    {2050, "When checking of the integrity of documents, an error has occurred!",
     "Bei der Prüfung der Integrität des Dokuments ist ein Fehler aufgetreten!"},
    {2051,
     "-- C A U T I O N ! --\n\nThe integrity of the document could not be verified.\n"
     "The document is not a valid TIFF file!",
     "-- A C H T U N G ! --\n\nDie Integrität des Dokuments konnte nicht geprüft werden.\n"
     "Das Dokument ist keine gültige TIFF-Datei!"},
    {2052,
     "-- C A U T I O N ! --\n\nThe integrity of the document could not be verified.\n"
     "Unknown error occurred!",
     "-- A C H T U N G ! --\n\nDie Integrität des Dokuments konnte nicht geprüft werden.\n"
     "Ein unbekannter Fehler ist aufgetreten!"},
    {2053, "Cannot save temporary PDF File after extraction from TIFF",
     "Die aus der TIFF-Datei entnommene PDF-Datei kann nicht zwischengespeichert werden"},
    {2054, "The biometric data for %s could not be read.",
     "Die biometrischen Daten für %s konnten nicht gelesen werden."},
    {2055, "KEY and PEM format is not supported for this document. Please use PKCS#12 (.pfx, .p12)!",
     "Das KEY- und das PEM-Format werden für dieses Dokument nicht unterstützt. Bitte "
     "verwenden Sie PKCS#12 (.pfx, .p12)!"},
    // Our own texts, beyond the signing product's table: limits that a
    // document reached, documents that need a password, and what a
    // signature leaves out of the document.
    {2100, "This document has %d signature fields; only the first %d are read.",
     "Dieses Dokument hat %d Signaturfelder; nur die ersten %d werden gelesen."},
    {2101, "The TIFF file has more than %d pages and is not read.",
     "Die TIFF-Datei hat mehr als %d Seiten und wird nicht gelesen."},
    {2102, "The signature does not cover the whole document: %s of its %s bytes are signed.",
     "Die Signatur deckt nicht das ganze Dokument ab: %s von seinen %s Bytes sind signiert."},
    {2103, "The PDF document is protected by a password and cannot be read without it.",
     "Das PDF-Dokument ist durch ein Passwort geschützt und kann ohne dieses nicht gelesen werden."},
};

const Entry* Find(int id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const Entry& e, int key) { return e.id < key; });
  return (it != std::end(kStrings) && it->id == id) ? it : nullptr;
}

}  // namespace

Language LanguageFromLocaleName(std::string_view name) {
  if (!name.starts_with("de")) return Language::English;
  if (name.size() == 2) return Language::German;
  char next = name[2];
  return (next == '_' || next == '.' || next == '@' || next == '-') ? Language::German
                                                                    : Language::English;
}

Language LanguageFromLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return LanguageFromLocaleName(value);
  }
  return Language::English;
}

std::string LoadString(int id, Language language) {
  const Entry* e = Find(id);
  if (e == nullptr) return {};
  return language == Language::German ? e->german : e->english;
}

std::string FormatMessage(int id, Language language, const std::vector<MessageArg>& args) {
  return FormatText(LoadString(id, language), args);
}

std::vector<int> StringIds() {
  std::vector<int> ids;
  for (const Entry& e : kStrings) ids.push_back(e.id);
  return ids;
}

}  // namespace kv

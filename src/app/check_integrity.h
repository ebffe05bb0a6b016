#pragma once
// "Check the document integrity...": one verdict per signed field of a PDF,
// the document's own whole-file hash when a PDF has no readable signature
// dictionaries, and the TIFF component's check for a TIFF. Every outcome is
// told through the port and returned as data, so that no caller reads it
// back from the messages.
#include <optional>
#include <string>
#include <vector>

#include "app/string_table.h"
#include "app/ui_port.h"
#include "crypto/format_keys.h"
#include "crypto/range_coverage.h"

namespace kv {

class DocumentEngine;
class TiffSeal;
class GlobalBlock;

// The parts of the main window's state that the command reads.
struct IntegrityCheckContext {
  std::string documentPath;
  bool documentLoaded = false;
  bool isPdfDocument = false;
  bool isTiffDocument = false;
  DocumentEngine* documentEngine = nullptr;  // the open PDF is loaded in it
  TiffSeal* tiffSeal = nullptr;
  const GlobalBlock* tiffImage = nullptr;  // the open TIFF's bytes
  Language language = Language::English;   // of the messages
  const FormatKeySettings* formatKeys = nullptr;  // the session's; null: the built-in keys
};

// One verified PDF field, with the texts its message showed (UTF-8).
struct FieldVerdict {
  std::string field;
  std::string name;
  std::string reason;
  std::string timestamp;
  bool verified = false;
  // What the signed ranges cover; nothing when they could not be measured.
  std::optional<RangeCoverage> coverage;
  // The line shown under the verdict when the signature leaves part of the
  // file out (string 2102), else empty.
  std::string coverageNote;
};

// The verdict on the document as a whole.
enum class DocumentVerdict {
  FieldsChecked,  // signed PDF fields were checked: their verdicts decide
  Intact,
  NotSigned,
  NotIntact,
  NotATiff,       // bytes held as a TIFF that the TIFF component refuses
  Error,          // unreadable, or the component failed or answered oddly
  NoDocument,     // nothing open to check
  Cancelled,      // stopped at the user's request while hashing
};

// What the command found, for callers that report beyond the messages.
struct IntegrityCheckResult {
  DocumentVerdict verdict = DocumentVerdict::NoDocument;
  std::vector<FieldVerdict> fields;  // in field order; empty unless PDF fields were checked

  // Every checked field verified, or the document intact as a whole.
  bool Trusted() const;
};

IntegrityCheckResult CheckIntegrity(const IntegrityCheckContext& context, UiPort& port);

}  // namespace kv

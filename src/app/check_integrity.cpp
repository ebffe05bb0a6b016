/*
 * Runs the document integrity check and returns its verdict as data, while it tells each outcome
 * through the port. For a PDF, every signature field with a value is parsed, verified against the
 * file and shown in its own box. Only when no field had a value to check does the own hash over
 * the whole file decide. A TIFF goes to the TIFF component's check instead. Both whole-document
 * paths end through Tell, which shows the box and hands the verdict back, and a stop from the
 * progress yields Cancelled.
 */
#include "app/check_integrity.h"

#include <optional>

#include "app/crypto_failure_message.h"
#include "app/messenger.h"
#include "base/read_only_file.h"
#include "base/utf.h"
#include "biometric/pdf_text_string.h"
#include "components/component_status.h"
#include "components/document_engine.h"
#include "components/global_block.h"
#include "components/tiff_seal.h"
#include "crypto/integrity_verify.h"
#include "crypto/own_hash.h"

namespace kv {
namespace {

// Field names, Name and Reason may be hex text strings behind a byte-order mark.
std::string Readable(std::string_view text) { return Utf16ToUtf8(DecodePdfTextString(text)); }

// Verifies every signed signature field on a page; returns how many had a
// signature dictionary to check. A Cancel while hashing ends the walk with
// the fields checked until then, and the cancelled field untold.
int CheckPdfFields(const IntegrityCheckContext& context, const FormatKeySettings& keys,
                   const Messenger& messenger, IntegrityCheckResult& result) {
  // With no engine there are no fields to count, so the caller goes on to the whole-file hash.
  DocumentEngine* engine = context.documentEngine;
  if (engine == nullptr) return 0;
  const std::int32_t count = engine->FormFieldCount();
  int checked = 0;
  // Fields that are not signatures, or that sit on no page (page 0 or less), are skipped and not
  // counted.
  for (std::int32_t field = 1; field <= count; ++field) {
    if (engine->FormFieldType(field) != kFieldSignature || engine->FormFieldPage(field) <= 0)
      continue;
    const std::string value = engine->FormFieldValue(field);
    if (value.size() <= 1) continue;  // not signed yet
    // This count, not whether a field verified, decides whether the whole-file hash runs
    // afterwards.
    ++checked;

    SignatureFieldRecord record;
    bool verified = false;
    UiPort& port = messenger.port;
    bool cancelled = false;
    // The progress callback records a refusal by the port in cancelled and returns false to stop
    // hashing. The failure callback reads the same flag, so no crypto error box follows a cancel.
    ByteProgress progress = [&port, &cancelled](std::uint64_t done, std::uint64_t total) {
      cancelled = !port.ProgressBytes(done, total);
      return !cancelled;
    };
    ParseIntegrityFields(
        record, context.documentPath, AsBytes(value), verified, keys,
        [&port, &context, &cancelled](const CryptoFailure& failure) {
          if (!cancelled) port.ShowMessage(CryptoFailureMessage(failure, context.language));
        },
        progress);
    // The cancelled field is neither shown nor added to result.fields. Verdicts of earlier fields
    // stay in the result.
    if (cancelled) {
      result.verdict = DocumentVerdict::Cancelled;
      return checked;
    }
    FieldVerdict verdict;
    verdict.field = Readable(engine->FormFieldName(field));
    verdict.name = Readable(record.Name);
    verdict.reason = Readable(record.Reason);
    verdict.timestamp = record.SigningTime;
    verdict.verified = verified;
    // Coverage is measured from the file on disk and the record's ByteRange. When it cannot be
    // measured, the optional stays empty and no note is added. Signing 1200 of 1500 bytes, for
    // example, gives a note that carries 1200 and 1500.
    verdict.coverage = MeasureCoverage(context.documentPath, record.ByteRange);
    if (verdict.coverage && !verdict.coverage->wholeDocument)
      verdict.coverageNote =
          FormatMessage(MessageId::NotWholeDocumentSigned, context.language,
                        {verdict.coverage->signedBytes, verdict.coverage->fileBytes});
    // The verdict as the rules word it, and below it what the signature
    // leaves out, so that every window shows both in one box.
    UiMessage message =
        messenger.Compose(verified ? MessageId::FieldValid : MessageId::FieldInvalid, BoxIcon::Information,
                          {verdict.field, verdict.name, verdict.reason, verdict.timestamp});
    // The note goes after a blank line in the same message text, not in a second box.
    if (!verdict.coverageNote.empty()) message.text += "\n\n" + verdict.coverageNote;
    port.ShowMessage(message);
    result.fields.push_back(std::move(verdict));
  }
  return checked;
}

// Tells the verdict on the whole document in its box, and returns it.
DocumentVerdict Tell(const Messenger& messenger, DocumentVerdict verdict, MessageId id, BoxIcon icon) {
  messenger.Tell(id, icon);
  return verdict;
}

// The own hash is taken over the whole file, read from it in large pieces.
DocumentVerdict CheckWholeDocument(const std::string& path, const FormatKeySettings& keys,
                                   const Messenger& messenger) {
  using enum DocumentVerdict;
  std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
  // A missing or empty file is told as unreadable without any hashing.
  if (!file || file->size() == 0) return Tell(messenger, Error, MessageId::PdfUnreadable, BoxIcon::Stop);
  bool markerFound = false;
  Status status = CheckOwnHash(*file, keys, markerFound, ProgressTo(messenger.port));
  // A stopped hash returns Cancelled and shows no box.
  if (status == kOwnHashStopped) return Cancelled;
  if (status == kOwnHashUnreadable) return Tell(messenger, Error, MessageId::PdfUnreadable, BoxIcon::Stop);
  if (status == kOwnHashNoMarker) return Tell(messenger, NotSigned, MessageId::NotSigned, BoxIcon::Exclamation);
  // Any remaining negative status means the document is not intact. Every other status means
  // intact.
  if (status < 0) return Tell(messenger, NotIntact, MessageId::NotIntact, BoxIcon::Exclamation);
  return Tell(messenger, Intact, MessageId::Intact, BoxIcon::Information);
}

DocumentVerdict CheckTiffDocument(const IntegrityCheckContext& context, const Messenger& messenger) {
  using enum DocumentVerdict;
  // An absent or empty TIFF image is told as no document before the seal is consulted.
  if (context.tiffImage == nullptr || context.tiffImage->empty())
    return Tell(messenger, NoDocument, MessageId::NoDocumentLoaded, BoxIcon::Information);
  std::int32_t answer = -1;
  if (context.tiffSeal == nullptr) return Tell(messenger, Error, MessageId::CheckFailed, BoxIcon::Stop);
  const Status status = context.tiffSeal->CheckTiff(*context.tiffImage, answer, ProgressTo(messenger.port));
  // Cancel is tested first, so it returns without any box.
  if (status == kOperationCancelled) return Cancelled;
  if (!Succeeded(status)) return Tell(messenger, Error, MessageId::CheckFailed, BoxIcon::Stop);
  // The component's answer, not its status, gives the verdict. Any other answer, including the -1
  // it starts as when left untouched, is an unknown error.
  switch (answer) {
    case kTiffIntact: return Tell(messenger, Intact, MessageId::Intact, BoxIcon::Information);
    case kTiffModified: return Tell(messenger, NotIntact, MessageId::NotIntact, BoxIcon::Exclamation);
    case kTiffNotSigned: return Tell(messenger, NotSigned, MessageId::NotSigned, BoxIcon::Exclamation);
    case kTiffInvalid: return Tell(messenger, NotATiff, MessageId::NotATiff, BoxIcon::Exclamation);
    default: return Tell(messenger, Error, MessageId::UnknownCheckError, BoxIcon::Exclamation);
  }
}

}  // namespace

// Intact alone is enough. Otherwise the verdict must be FieldsChecked with at least one field, and
// every field must be verified. Cancelled, NotSigned and an empty field list all give false.
bool IntegrityCheckResult::Trusted() const {
  if (verdict == DocumentVerdict::Intact) return true;
  if (verdict != DocumentVerdict::FieldsChecked || fields.empty()) return false;
  for (const FieldVerdict& field : fields)
    if (!field.verified) return false;
  return true;
}

IntegrityCheckResult CheckIntegrity(const IntegrityCheckContext& context, UiPort& port) {
  IntegrityCheckResult result;
  const Messenger messenger{port, context.language};
  // Without a path or a loaded document, the result keeps its default NoDocument verdict and an
  // empty field list.
  if (context.documentPath.empty() || !context.documentLoaded) {
    messenger.Tell(MessageId::NoDocumentLoaded, BoxIcon::Information);
    return result;
  }
  const FormatKeySettings builtInKeys;
  // The built-in keys live on this stack frame and are used only while this call runs.
  const FormatKeySettings& keys = context.formatKeys ? *context.formatKeys : builtInKeys;
  if (context.isPdfDocument) {
    // Set before the walk, so that a Cancelled set inside the walk can be told apart afterwards.
    result.verdict = DocumentVerdict::FieldsChecked;
    // One or more checked fields, or a cancel, ends the check here. Only a PDF with no signed
    // field values falls through to the whole-file hash.
    if (CheckPdfFields(context, keys, messenger, result) > 0 || result.verdict == DocumentVerdict::Cancelled)
      return result;
    result.verdict = CheckWholeDocument(context.documentPath, keys, messenger);
  }
  // For a document flagged as both PDF and TIFF, the TIFF verdict replaces the PDF one.
  if (context.isTiffDocument) result.verdict = CheckTiffDocument(context, messenger);
  return result;
}

}  // namespace kv

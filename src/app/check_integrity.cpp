#include "app/check_integrity.h"

#include <optional>

#include "app/crypto_failure_message.h"
#include "app/messenger.h"
#include "base/read_only_file.h"
#include "base/utf.h"
#include "biometric/pdf_text_string.h"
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
// signature dictionary to check.
int CheckPdfFields(const IntegrityCheckContext& context, const FormatKeySettings& keys,
                   const Messenger& messenger, IntegrityCheckResult& result) {
  DocumentEngine* engine = context.documentEngine;
  if (engine == nullptr) return 0;
  const std::int32_t count = engine->FormFieldCount();
  int checked = 0;
  for (std::int32_t field = 1; field <= count; ++field) {
    if (engine->FormFieldType(field) != kFieldSignature || engine->FormFieldPage(field) <= 0)
      continue;
    const std::string value = engine->FormFieldValue(field);
    if (value.size() <= 1) continue;  // not signed yet
    ++checked;

    SignatureFieldRecord record;
    bool verified = false;
    UiPort& port = messenger.port;
    ParseIntegrityFields(record, context.documentPath, AsBytes(value), verified, keys,
                         [&port, &context](const CryptoFailure& failure) {
                           port.ShowMessage(CryptoFailureMessage(failure, context.language));
                         });
    FieldVerdict verdict;
    verdict.field = Readable(engine->FormFieldName(field));
    verdict.name = Readable(record.Name);
    verdict.reason = Readable(record.Reason);
    verdict.timestamp = record.SigningTime;
    verdict.verified = verified;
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
    if (!verdict.coverageNote.empty()) message.text += "\n\n" + verdict.coverageNote;
    port.ShowMessage(message);
    result.fields.push_back(std::move(verdict));
  }
  return checked;
}

// The own hash is taken over the whole file, read from it in large pieces.
void CheckWholeDocument(const std::string& path, const FormatKeySettings& keys, const Messenger& messenger) {
  std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
  if (!file || file->size() == 0) {
    messenger.Tell(MessageId::PdfUnreadable, BoxIcon::Stop);
    return;
  }
  bool markerFound = false;
  Status status = CheckOwnHash(*file, keys, markerFound);
  if (status == kOwnHashUnreadable)
    messenger.Tell(MessageId::PdfUnreadable, BoxIcon::Stop);
  else if (status == kOwnHashNoMarker)
    messenger.Tell(MessageId::NotSigned, BoxIcon::Exclamation);
  else if (status < 0)
    messenger.Tell(MessageId::NotIntact, BoxIcon::Exclamation);
  else
    messenger.Tell(MessageId::Intact, BoxIcon::Information);
}

void CheckTiffDocument(const IntegrityCheckContext& context, const Messenger& messenger) {
  if (context.tiffImage == nullptr || context.tiffImage->empty()) {
    messenger.Tell(MessageId::NoDocumentLoaded, BoxIcon::Information);
    return;
  }
  std::int32_t answer = -1;
  if (context.tiffSeal == nullptr ||
      !Succeeded(context.tiffSeal->CheckTiff(*context.tiffImage, answer))) {
    messenger.Tell(MessageId::CheckFailed, BoxIcon::Stop);
    return;
  }
  switch (answer) {
    case kTiffIntact: messenger.Tell(MessageId::Intact, BoxIcon::Information); break;
    case kTiffModified: messenger.Tell(MessageId::NotIntact, BoxIcon::Exclamation); break;
    case kTiffNotSigned: messenger.Tell(MessageId::NotSigned, BoxIcon::Exclamation); break;
    case kTiffInvalid: messenger.Tell(MessageId::NotATiff, BoxIcon::Exclamation); break;
    default: messenger.Tell(MessageId::UnknownCheckError, BoxIcon::Exclamation); break;
  }
}

}  // namespace

IntegrityCheckResult CheckIntegrity(const IntegrityCheckContext& context, UiPort& port) {
  IntegrityCheckResult result;
  const Messenger messenger{port, context.language};
  if (context.documentPath.empty() || !context.documentLoaded) {
    messenger.Tell(MessageId::NoDocumentLoaded, BoxIcon::Information);
    return result;
  }
  const FormatKeySettings builtInKeys;
  const FormatKeySettings& keys = context.formatKeys ? *context.formatKeys : builtInKeys;
  if (context.isPdfDocument) {
    if (CheckPdfFields(context, keys, messenger, result) > 0) return result;
    CheckWholeDocument(context.documentPath, keys, messenger);
  }
  if (context.isTiffDocument) CheckTiffDocument(context, messenger);
  return result;
}

}  // namespace kv

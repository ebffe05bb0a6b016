// The show command over the PDF's signature form fields, each value the
// source text of a signature dictionary.
#include <optional>

#include "app/form_field_source.h"
#include "app/show_signature_dialog.h"
#include "app/show_signature_roads.h"
#include "biometric/container.h"
#include "biometric/pad_models.h"
#include "components/field_rectangle.h"
#include "crypto/decrypt_field_data.h"
#include "pdfscan/signature_field_record.h"

namespace kv {
namespace {

// A field is marked only when the engine can give its rectangle; otherwise the view stays as it
// was.
void MarkFormField(Session& session, std::int32_t field) {
  if (auto mark = FieldRectangle(*session.documentEngine, field)) MarkField(session, *mark);
}

// Shows one signed field, counting it in `shown`; the outcome that ends the
// walk, or nothing to go on with the next field.
std::optional<ShowOutcome> ShowField(Session& session, const CommandRequest& job, CommandKeys& keys,
                                     std::int32_t field, const std::string& value, const std::string& name,
                                     ShowResult& shown) {
  SignatureFieldRecord record;
  Bytes encrypted;
  // The value must parse into a record and an encrypted part; an unreadable field is reported by
  // its name and the walk goes on to the next field.
  if (ParseDisplayFields(record, AsBytes(value), &encrypted) != kOk) {
    session.Tell(MessageId::BiometricDataUnreadable, BoxIcon::Stop, {name});
    return std::nullopt;
  }
  FieldDecryption decryption =
      DecryptFieldData(encrypted, record.XMLInfo, record.SDVersion, keys, session.padLibrary);
  // A key that does not load ends the whole walk as NoKey, before any field is marked.
  if (decryption.stage == DecryptStage::KeyLoad) {
    session.messenger().TellAll(decryption.messages);
    return ShowOutcome::NoKey;
  }
  MarkFormField(session, field);
  // Any other unfinished stage reports its messages and stops the walk; only a failure at the
  // decryption stage adds the key-or-password message.
  if (decryption.stage != DecryptStage::Done) {
    session.messenger().TellAll(decryption.messages);
    if (decryption.stage == DecryptStage::Decryption) session.Tell(MessageId::KeyDoesNotMatchOrWrongPassword, BoxIcon::Stop);
    ClearFieldMark(session);
    return ShowOutcome::Stopped;
  }

  int hwType = 0;
  std::string padSerial = "0";
  std::string machine;
  if (ExtractSignData(decryption.plaintext, hwType, padSerial, machine) != kOk) {
    session.Tell(MessageId::PrepareSignDataFailed, BoxIcon::Stop, {}, false);
    ClearFieldMark(session);
    return ShowOutcome::Stopped;
  }
  SignatureView view;
  view.field = name;
  view.info.version = record.Filter;
  view.info.timestamp = record.SigningTime;
  view.info.padType = PadTypeName(hwType);
  ExtractUserId(record.XMLInfo, view.info.user);
  // For version "11" the machine name is taken from XMLInfo, replacing the one ExtractSignData
  // gave.
  if (record.SDVersion == "11") ExtractMachine(record.XMLInfo, machine);
  view.info.pc = machine;
  view.info.padId = padSerial;
  view.record = std::move(decryption.plaintext);
  view.showStats = job.showStats;
  const ViewResult result = ShowSignatureDialog(session, std::move(view));
  // The field is counted once the dialog closes, whether it ended with Cancel or not.
  ++shown.shown;
  ClearFieldMark(session);
  if (result == ViewResult::Cancel) return ShowOutcome::Cancelled;
  return std::nullopt;
}

}  // namespace

ShowResult ShowFormFields(Session& session, const CommandRequest& job) {
  ShowResult shown;
  if (PrepareFormFields(session.documentEngine.get(), job.documentPath) != FieldWalk::Ready) return shown;
  DocumentEngine& engine = *session.documentEngine;
  CommandKeys keys(job.key.path, job.key.password.Copy(), session.formatKeys);
  const std::int32_t fields = engine.FormFieldCount();
  // Field numbers run from 1 to the count, and progress is reported as field - 1 of fields, so the
  // first field shows 0.
  for (std::int32_t field = 1; field <= fields; ++field) {
    if (!IsVisibleSignatureField(engine, field)) continue;
    // Progress is asked only at visible signature fields; a false answer cancels and returns the
    // count shown so far.
    if (!session.port.Progress(field - 1, fields)) return {ShowOutcome::Cancelled, shown.shown};
    std::string value = engine.FormFieldValue(field);
    std::string name = engine.FormFieldName(field);
    // A value of fewer than two characters is taken as unsigned: the field is marked, the user is
    // told, and the walk continues.
    if (value.size() >= 2) {
      if (auto end = ShowField(session, job, keys, field, value, name, shown)) return {*end, shown.shown};
    } else {
      MarkFormField(session, field);
      session.Tell(MessageId::NotYetSigned, BoxIcon::Exclamation);
      ClearFieldMark(session);
    }
  }
  // This point is reached only when every field was walked without an outcome that ends the walk.
  session.port.ReportProgress(fields, fields);
  return shown;
}

}  // namespace kv

// The show command over the PDF's signature form fields, each value the
// source text of a signature dictionary.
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

void MarkFormField(Session& session, std::int32_t field) {
  if (auto mark = FieldRectangle(*session.documentEngine, field)) MarkField(session, *mark);
}

enum class Next { Field, End };

Next ShowField(Session& session, CommandKeys& keys, std::int32_t field, const std::string& value,
               const std::string& name) {
  SignatureFieldRecord record;
  Bytes encrypted;
  if (ParseDisplayFields(record, AsBytes(value), &encrypted) != kOk) {
    session.Tell(MessageId::BiometricDataUnreadable, BoxIcon::Stop, {name});
    return Next::Field;
  }
  FieldDecryption decryption =
      DecryptFieldData(encrypted, record.XMLInfo, record.SDVersion, keys, session.padLibrary);
  if (decryption.stage == DecryptStage::KeyLoad) {
    session.messenger().TellAll(decryption.messages);
    return Next::End;
  }
  MarkFormField(session, field);
  if (decryption.stage != DecryptStage::Done) {
    session.messenger().TellAll(decryption.messages);
    if (decryption.stage == DecryptStage::Decryption) session.Tell(MessageId::KeyDoesNotMatchOrWrongPassword, BoxIcon::Stop);
    ClearFieldMark(session);
    return Next::End;
  }

  int hwType = 0;
  std::string padSerial = "0";
  std::string machine;
  if (ExtractSignData(decryption.plaintext, hwType, padSerial, machine) != kOk) {
    session.Tell(MessageId::PrepareSignDataFailed, BoxIcon::Stop, {}, false);
    ClearFieldMark(session);
    return Next::End;
  }
  SignatureView view;
  view.field = name;
  view.info.version = record.Filter;
  view.info.timestamp = record.SigningTime;
  view.info.padType = PadTypeName(hwType);
  ExtractUserId(record.XMLInfo, view.info.user);
  if (record.SDVersion == "11") ExtractMachine(record.XMLInfo, machine);
  view.info.pc = machine;
  view.info.padId = padSerial;
  view.record = std::move(decryption.plaintext);
  view.showStats = session.showStats;
  int result = ShowSignatureDialog(session, std::move(view));
  ClearFieldMark(session);
  return result == kViewCancel ? Next::End : Next::Field;
}

}  // namespace

void ShowFormFields(Session& session) {
  if (PrepareFormFields(session.documentEngine.get(), session.documentPath) != FieldWalk::Ready) return;
  DocumentEngine& engine = *session.documentEngine;
  CommandKeys keys(session.keyFilePath, session.keyPassword.Copy(), session.formatKeys);
  const std::int32_t fields = engine.FormFieldCount();
  for (std::int32_t field = 1; field <= fields; ++field) {
    if (!IsVisibleSignatureField(engine, field)) continue;
    std::string value = engine.FormFieldValue(field);
    std::string name = engine.FormFieldName(field);
    if (value.size() >= 2) {
      if (ShowField(session, keys, field, value, name) == Next::End) return;
    } else {
      MarkFormField(session, field);
      session.Tell(MessageId::NotYetSigned, BoxIcon::Exclamation);
      ClearFieldMark(session);
    }
  }
}

}  // namespace kv

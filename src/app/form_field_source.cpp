/*
 * Prepares the engine for a walk over a document's form fields and counts its signature fields.
 * PrepareFormFields must return Ready before any field is read, because the count and the walks
 * both read the document the engine has just loaded.
 */
#include "app/form_field_source.h"

#include "app/session.h"

namespace kv {

FieldWalk PrepareFormFields(DocumentEngine* engine, const std::string& path) {
  if (!NamesAFile(path)) return FieldWalk::NoFilePath;
  if (engine == nullptr) return FieldWalk::NoEngine;
  if (!Loaded(engine->LoadFromFile(path))) return FieldWalk::NotLoaded;
  // An encrypted document must also be unlocked for reading; if that fails, the result is
  // NotLoaded, the same as a failed load.
  if (engine->IsEncrypted() != 0 && !Loaded(engine->UnlockForReading())) return FieldWalk::NotLoaded;
  engine->SetCoordinateOrigin(kOriginTopLeft);
  return FieldWalk::Ready;
}

std::optional<int> CountSignatureFormFields(DocumentEngine* engine, const std::string& path) {
  if (PrepareFormFields(engine, path) != FieldWalk::Ready) return std::nullopt;
  int count = 0;
  std::int32_t fields = engine->FormFieldCount();
  // Fields are numbered from 1 up to the count, inclusive.
  for (std::int32_t field = 1; field <= fields; ++field)
    if (engine->FormFieldType(field) == kFieldSignature) ++count;
  return count;
}

bool IsVisibleSignatureField(DocumentEngine& engine, std::int32_t field) {
  return engine.FormFieldType(field) == kFieldSignature && engine.FormFieldPage(field) > 0;
}

}  // namespace kv

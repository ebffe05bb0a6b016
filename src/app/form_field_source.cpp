#include "app/form_field_source.h"

#include "app/session.h"

namespace kv {

int PrepareFormFields(DocumentEngine* engine, const std::string& path) {
  if (CharacterCount(path) < 4) return -2;
  if (engine == nullptr) return -3;
  if (engine->LoadFromFile(path) != 1) return -4;
  if (engine->IsEncrypted() != 0 && engine->UnlockForReading() != 1) return -4;
  engine->SetCoordinateOrigin(kOriginTopLeft);
  return 0;
}

int CountSignatureFormFields(DocumentEngine* engine, const std::string& path) {
  int prepared = PrepareFormFields(engine, path);
  if (prepared != 0) return prepared;
  int count = 0;
  std::int32_t fields = engine->FormFieldCount();
  for (std::int32_t field = 1; field <= fields; ++field)
    if (engine->FormFieldType(field) == kFieldSignature) ++count;
  return count;
}

bool IsVisibleSignatureField(DocumentEngine& engine, std::int32_t field) {
  return engine.FormFieldType(field) == kFieldSignature && engine.FormFieldPage(field) > 0;
}

}  // namespace kv

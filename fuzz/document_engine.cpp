// The document engine and the PDF seal component on arbitrary file bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "components/field_rectangle.h"
#include "components/qpdf_document_engine.h"
#include "components/qpdf_pdf_seal.h"
#include "scratch_file.h"

// The engine's field queries run only when the load returns 1 and the document is either
// unencrypted or unlocked for reading. The walk stops at 64 fields, so a document stating a huge
// count stays bounded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = kv::fuzz::WriteScratch("engine", ".pdf", data, size);
  if (path.empty()) return 0;
  kv::QpdfDocumentEngine engine;
  if (engine.LoadFromFile(path) == 1) {
    if (engine.IsEncrypted() == 0 || engine.UnlockForReading() == 1) {
      std::int32_t count = engine.FormFieldCount();
      // Engine fields are numbered from 1 up to the count inclusive, while the seal component
      // below counts its fields from 0.
      for (std::int32_t field = 1; field <= count && field <= 64; ++field) {
        engine.FormFieldType(field);
        engine.FormFieldName(field);
        engine.FormFieldValue(field);
        kv::FieldRectangle(engine, field);
      }
    }
    // Loads the empty path into an engine that already holds a document, as one more input to the
    // engine.
    engine.LoadFromFile("");
  }
  kv::QpdfPdfSeal2 seal;
  std::int32_t fields = 0;
  // The seal reads the same scratch file by path, whether or not the engine could load it. A
  // negative return skips its fields, and at most 16 fields are read.
  if (seal.GetFieldCount(path, fields) >= 0) {
    for (std::int32_t i = 0; i < fields && i < 16; ++i) {
      kv::Bytes record;
      kv::FieldMark place;
      std::string info;
      std::int32_t length = 0;
      seal.GetFieldDataAndPlace(path, i, record, place);
      seal.GetFieldInfo(path, info, i, length);
    }
  }
  return 0;
}

#pragma once
// The document engine on qpdf. The document is parsed at LoadFromFile; later
// queries answer from that parse.
#include <memory>

#include "components/document_engine.h"
#include "components/shared_documents.h"

namespace kv {

class PdfDocument;
struct PdfFormField;
struct PdfPageInfo;

class QpdfDocumentEngine : public DocumentEngine {
 public:
  // With `documents`, the engine reads the document the other components
  // of its session read; without, one of its own.
  explicit QpdfDocumentEngine(std::shared_ptr<SharedDocuments> documents = nullptr);
  ~QpdfDocumentEngine() override;

  std::int32_t LoadFromFile(const std::string& path) override;
  void WatchLoading(ByteProgress progress) override { loading_ = std::move(progress); }
  std::int32_t IsEncrypted() const override;
  std::int32_t UnlockForReading() override;
  void SetCoordinateOrigin(std::int32_t origin) override;
  std::int32_t FormFieldCount() const override;
  std::int32_t FormFieldType(std::int32_t field) const override;
  std::int32_t FormFieldPage(std::int32_t field) override;
  std::string FormFieldName(std::int32_t field) const override;
  std::string FormFieldValue(std::int32_t field) const override;
  std::int32_t PageRotation() const override;
  double FormFieldGeometry(std::int32_t field, std::int32_t item) const override;
  double PageWidth() const override;
  double PageHeight() const override;

 private:
  const PdfFormField* Field(std::int32_t field) const;
  const PdfPageInfo* CurrentPage() const;

  std::shared_ptr<SharedDocuments> documents_;
  std::shared_ptr<OpenedDocument> opened_;
  PdfDocument* document_ = nullptr;  // opened_'s parse
  std::int32_t origin_ = kOriginTopLeft;
  std::int32_t current_page_ = 1;
  ByteProgress loading_;
};

}  // namespace kv

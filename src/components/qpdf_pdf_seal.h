#pragma once
// The PDF seal component on qpdf. Every call names the document; the
// component reads the one opened document its session shares, and a file
// replaced or written between calls is read afresh, never answered from
// stale data.
#include <memory>
#include <vector>

#include "components/pdf_seal.h"
#include "components/shared_documents.h"

namespace kv {

class QpdfPdfSeal2 : public PdfSeal2 {
 public:
  // Without `documents`, each call opens the document by itself.
  explicit QpdfPdfSeal2(std::shared_ptr<SharedDocuments> documents = nullptr);
  Status GetFieldCount(const std::string& path, std::int32_t& count) override;
  Status GetFieldData(const std::string& path, std::int32_t index, Bytes& record,
                      std::int32_t& size) override;
  Status GetFieldDataAndPlace(const std::string& path, std::int32_t index, Bytes& record,
                              FieldMark& place) override;
  Status GetFieldInfo(const std::string& path, std::string& info, std::int32_t index,
                      std::int32_t& length) override;

 private:
  struct Lookup;
  Lookup Find(const std::string& path, std::int32_t index);
  // The form fields of `document` that carry a record, worked out once per document.
  const std::vector<std::size_t>& SealFieldsOf(const std::shared_ptr<OpenedDocument>& document);

  std::shared_ptr<SharedDocuments> documents_;
  std::weak_ptr<OpenedDocument> indexed_;
  std::vector<std::size_t> sealFields_;  // indexes into indexed_'s form fields
};

// A PDF text string's bytes as UTF-8: UTF-16 in either byte order after its
// byte-order mark, else UTF-8 (a UTF-8 byte-order mark is dropped).
std::string SealTextToUtf8(std::string_view bytes);

}  // namespace kv

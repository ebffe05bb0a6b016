#pragma once
// The PDF seal component on qpdf. Each call reads the document afresh, so a
// file replaced between calls is never answered from stale data.
#include "components/pdf_seal.h"

namespace kv {

class QpdfPdfSeal2 : public PdfSeal2 {
 public:
  Status GetFieldCount(const std::string& path, std::int32_t& count) override;
  Status GetFieldData(const std::string& path, std::int32_t index, Bytes& record,
                      std::int32_t& size) override;
  Status GetFieldDataAndPlace(const std::string& path, std::int32_t index, Bytes& record,
                              FieldMark& place) override;
  Status GetFieldInfo(const std::string& path, std::string& info, std::int32_t index,
                      std::int32_t& length) override;
};

// A PDF text string's bytes as UTF-8: UTF-16 in either byte order after its
// byte-order mark, else UTF-8 (a UTF-8 byte-order mark is dropped).
std::string SealTextToUtf8(std::string_view bytes);

}  // namespace kv

#pragma once
// The PDF seal component: the signature fields that carry their biometric
// record in a stream of the signature dictionary. Every call names the
// document; field indexes count those fields from 0 in the depth-first order
// of the form's field tree. Statuses: negative = failure.
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "base/status.h"
#include "components/field_mark.h"

namespace kv {

class PdfSeal2 {
 public:
  virtual ~PdfSeal2() = default;

  // The number of fields that carry a record.
  virtual Status GetFieldCount(const std::string& path, std::int32_t& count) = 0;
  // The field's record; `size` gets its byte count.
  virtual Status GetFieldData(const std::string& path, std::int32_t index, Bytes& record,
                              std::int32_t& size) = 0;
  // The field's record and its place: the page of its first widget and the
  // widget's rectangle on the page as displayed (page 0 without a widget).
  virtual Status GetFieldDataAndPlace(const std::string& path, std::int32_t index, Bytes& record,
                                      FieldMark& place) = 0;
  // The field's information document as UTF-8, empty when it has none;
  // `length` gets its byte count.
  virtual Status GetFieldInfo(const std::string& path, std::string& info, std::int32_t index,
                              std::int32_t& length) = 0;
};

}  // namespace kv

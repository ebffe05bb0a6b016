#include "components/qpdf_pdf_seal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/utf.h"
#include "biometric/biometric_record.h"
#include "components/component_status.h"
#include "components/document_engine.h"
#include "components/pdf_document.h"
#include "crypto/decrypt_rsa.h"

namespace kv {
namespace {

constexpr char kRecordKey[] = "/ValdroneSealRecord";
constexpr char kInfoKey[] = "/ValdroneSealInfo";
// A record is its header and at most the ciphertext a decryption accepts; a
// stream that decodes to more is no record, however well it compresses.
constexpr std::size_t kRecordLimit = kRecordHeaderSize + kMaxRecordCiphertextBytes;

struct SealField {
  const PdfFormField* field;
  QPDFObjectHandle record;
};

std::vector<SealField> SealFields(const PdfDocument& doc) {
  std::vector<SealField> fields;
  for (const auto& f : doc.fields()) {
    QPDFObjectHandle value = f.value;
    if (f.kind != kFieldSignature || !value.isDictionary()) continue;
    QPDFObjectHandle record = value.getKey(kRecordKey);
    if (record.isStream()) fields.push_back({&f, record});
  }
  return fields;
}

// The document and the index-th seal field in it.
struct Lookup {
  std::unique_ptr<PdfDocument> doc;
  const PdfFormField* field = nullptr;
  QPDFObjectHandle record;
  Status status = kFail;
};

Lookup Find(const std::string& path, std::int32_t index) {
  Lookup found;
  found.doc = PdfDocument::Open(path);
  if (!found.doc) return found;
  auto fields = SealFields(*found.doc);
  if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) {
    found.status = kInvalidArg;
    return found;
  }
  found.field = fields[static_cast<std::size_t>(index)].field;
  found.record = fields[static_cast<std::size_t>(index)].record;
  found.status = kOk;
  return found;
}

Status ReadRecord(QPDFObjectHandle stream, Bytes& record) {
  auto data = ReadStreamData(stream, kRecordLimit);
  if (!data) return kFail;
  record = std::move(*data);
  return kOk;
}

std::int32_t Truncated(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, -1e7, 1e7));
}


}  // namespace

std::string SealTextToUtf8(std::string_view bytes) {
  auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (startsWith("\xfe\xff")) return Utf16ToUtf8(Utf16FromBytes(bytes.substr(2), true));
  if (startsWith("\xff\xfe")) return Utf16ToUtf8(Utf16FromBytes(bytes.substr(2), false));
  if (startsWith("\xef\xbb\xbf")) bytes.remove_prefix(3);
  return std::string(bytes);
}

Status QpdfPdfSeal2::GetFieldCount(const std::string& path, std::int32_t& count) {
  try {
    auto doc = PdfDocument::Open(path);
    if (!doc) return kFail;
    count = static_cast<std::int32_t>(SealFields(*doc).size());
    return kOk;
  } catch (const std::exception&) {
    return kFail;
  }
}

Status QpdfPdfSeal2::GetFieldData(const std::string& path, std::int32_t index, Bytes& record,
                                  std::int32_t& size) {
  record.clear();
  try {
    Lookup found = Find(path, index);
    if (found.status != kOk) return found.status;
    Status status = ReadRecord(found.record, record);
    if (status == kOk) size = static_cast<std::int32_t>(record.size());
    return status;
  } catch (const std::exception&) {
    record.clear();
    return kFail;
  }
}

Status QpdfPdfSeal2::GetFieldDataAndPlace(const std::string& path, std::int32_t index,
                                          Bytes& record, FieldMark& place) {
  record.clear();
  try {
    Lookup found = Find(path, index);
    if (found.status != kOk) return found.status;
    Status status = ReadRecord(found.record, record);
    if (status != kOk) return status;
    const PdfFormField& field = *found.field;
    place = FieldMark{};
    if (field.page > 0 && field.widget) {
      const PdfPageInfo& page = found.doc->pages()[static_cast<std::size_t>(field.page) - 1];
      DisplayedRect r = PlaceOnDisplayedPage(page, *field.widget);
      place.page = field.page;
      place.rect = {Truncated(r.left), Truncated(r.top), Truncated(r.right), Truncated(r.bottom)};
    }
    return kOk;
  } catch (const std::exception&) {
    record.clear();
    return kFail;
  }
}

Status QpdfPdfSeal2::GetFieldInfo(const std::string& path, std::string& info, std::int32_t index,
                                  std::int32_t& length) {
  info.clear();
  try {
    Lookup found = Find(path, index);
    if (found.status != kOk) return found.status;
    QPDFObjectHandle value = found.field->value;
    QPDFObjectHandle text = value.getKey(kInfoKey);
    if (text.isString()) info = SealTextToUtf8(text.getStringValue());
    length = static_cast<std::int32_t>(info.size());
    return kOk;
  } catch (const std::exception&) {
    info.clear();
    return kFail;
  }
}

}  // namespace kv

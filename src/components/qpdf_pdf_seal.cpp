/*
 * Answers seal-field queries on a PDF named by path: each public call gets the opened document
 * through OpenShared, picks the index-th signature field that carries a record stream, and returns
 * that record, its place on the page or its info text. SealFieldsOf keeps the list of such field
 * indexes for the last OpenedDocument it saw, held by a weak pointer, so calls on the same opened
 * document don't scan again, while a different OpenedDocument object makes it rebuild. Find
 * gathers one lookup into a Lookup. Each public method turns any exception into kFail and leaves
 * its text or record output empty.
 */
#include "components/qpdf_pdf_seal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/utf.h"
#include "biometric/biometric_record.h"
#include "components/component_status.h"
#include "components/document_engine.h"
#include "components/opened_document.h"
#include "components/pdf_document.h"
#include "crypto/decrypt_rsa.h"

namespace kv {
namespace {

constexpr char kRecordKey[] = "/ValdroneSealRecord";
constexpr char kInfoKey[] = "/ValdroneSealInfo";
// A record is its header and at most the ciphertext a decryption accepts; a
// stream that decodes to more is no record, however well it compresses.
constexpr std::size_t kRecordLimit = kRecordHeaderSize + kMaxRecordCiphertextBytes;

// The checks run cheapest first: the field kind, then the raw-text search, and only then the qpdf
// objects.
bool IsSealField(PdfDocument& doc, std::size_t index) {
  const PdfFormField& f = doc.fields()[index];
  if (f.kind != kFieldSignature) return false;
  // Most signature fields carry no record: their source text says so
  // without qpdf parsing their (large) value dictionaries.
  if (doc.ValueHasKey(index, kRecordKey) == false) return false;
  // A key found in the text counts only when the value really is a dictionary whose entry under
  // that key is a stream; the same key holding a string or number is no seal field.
  QPDFObjectHandle value = f.value;
  return value.isDictionary() && value.getKey(kRecordKey).isStream();
}

// When ReadStreamData yields nothing, `record` is left as it was and kFail is returned; the
// callers clear it beforehand.
Status ReadRecord(QPDFObjectHandle stream, Bytes& record) {
  auto data = ReadStreamData(stream, kRecordLimit);
  if (!data) return kFail;
  record = std::move(*data);
  return kOk;
}

// NaN and infinities give 0. The clamp to plus or minus 1e7 keeps the cast within the int32 range,
// and the cast cuts toward zero: 12.9 gives 12, -3.7 gives -3, 5e9 gives 10000000.
std::int32_t Truncated(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, -1e7, 1e7));
}


}  // namespace

// The document and the index-th seal field in it.
struct QpdfPdfSeal2::Lookup {
  // Held for the lookup's lifetime, since `doc` and `field` are taken from it.
  std::shared_ptr<OpenedDocument> opened;
  PdfDocument* doc = nullptr;
  std::size_t fieldIndex = 0;
  const PdfFormField* field = nullptr;
  QPDFObjectHandle record;
  // Stays kFail when the document can't be opened; Find sets kInvalidArg for an index out of
  // range.
  Status status = kFail;
};

QpdfPdfSeal2::QpdfPdfSeal2(std::shared_ptr<SharedDocuments> documents)
    : documents_(std::move(documents)) {}

// The cache is reused only when `indexed_` still locks to the very same OpenedDocument; an expired
// weak pointer locks to null and never matches. The returned reference is refilled by the next
// call for another document. `document` and its Pdf() must not be null; every caller checks both
// first.
const std::vector<std::size_t>& QpdfPdfSeal2::SealFieldsOf(const std::shared_ptr<OpenedDocument>& document) {
  if (indexed_.lock() != document) {
    sealFields_.clear();
    PdfDocument& pdf = *document->Pdf();
    for (std::size_t i = 0; i < pdf.fields().size(); ++i)
      if (IsSealField(pdf, i)) sealFields_.push_back(i);
    indexed_ = document;
  }
  return sealFields_;
}

// `index` counts seal fields only, not all form fields: with seals at form fields 2 and 5, index 1
// gives fieldIndex 5.
QpdfPdfSeal2::Lookup QpdfPdfSeal2::Find(const std::string& path, std::int32_t index) {
  Lookup found;
  found.opened = OpenShared(documents_.get(), path);
  found.doc = found.opened ? found.opened->Pdf() : nullptr;
  if (found.doc == nullptr) return found;
  const auto& fields = SealFieldsOf(found.opened);
  if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) {
    found.status = kInvalidArg;
    return found;
  }
  found.fieldIndex = fields[static_cast<std::size_t>(index)];
  found.field = &found.doc->fields()[found.fieldIndex];
  QPDFObjectHandle value = found.field->value;
  found.record = value.getKey(kRecordKey);
  found.status = kOk;
  return found;
}

// FE FF marks big-endian UTF-16 and FF FE little-endian; the mark itself is skipped before
// decoding. Bytes with no mark come back unchanged.
std::string SealTextToUtf8(std::string_view bytes) {
  auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (startsWith("\xfe\xff")) return Utf16ToUtf8(Utf16FromBytes(bytes.substr(2), true));
  if (startsWith("\xff\xfe")) return Utf16ToUtf8(Utf16FromBytes(bytes.substr(2), false));
  if (startsWith("\xef\xbb\xbf")) bytes.remove_prefix(3);
  return std::string(bytes);
}

// The count is of seal fields, not of all form fields; `count` is set only on kOk.
Status QpdfPdfSeal2::GetFieldCount(const std::string& path, std::int32_t& count) {
  try {
    std::shared_ptr<OpenedDocument> opened = OpenShared(documents_.get(), path);
    if (!opened || opened->Pdf() == nullptr) return kFail;
    count = static_cast<std::int32_t>(SealFieldsOf(opened).size());
    return kOk;
  } catch (const std::exception&) {
    return kFail;
  }
}

// `record` is cleared first and ReadRecord leaves it alone on failure, so every non-kOk return
// leaves it empty; `size` is written only on success.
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
    // `place` is reset only after the record has been read, so an earlier failure leaves the
    // caller's `place` untouched.
    place = FieldMark{};
    const std::int32_t pageNumber = found.doc->FieldPage(found.fieldIndex);
    // A field with no page (pageNumber 0 or less) or no widget keeps the empty FieldMark{} while
    // the call still returns kOk.
    const PdfPageInfo* page = pageNumber > 0 && field.widget ? found.doc->Page(pageNumber) : nullptr;
    if (page != nullptr) {
      DisplayedRect r = PlaceOnDisplayedPage(*page, *field.widget);
      place.page = pageNumber;
      // Each edge goes through Truncated, so a non-finite or huge coordinate can't overflow the
      // int32 rectangle.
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
    // A missing or non-string info entry leaves `info` empty, and the call still returns kOk with
    // length 0.
    if (text.isString()) info = SealTextToUtf8(text.getStringValue());
    length = static_cast<std::int32_t>(info.size());
    return kOk;
  } catch (const std::exception&) {
    info.clear();
    return kFail;
  }
}

}  // namespace kv

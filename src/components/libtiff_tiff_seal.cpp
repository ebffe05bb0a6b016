#include "components/libtiff_tiff_seal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "base/openssl_handles.h"
#include "components/component_status.h"
#include "components/opened_document.h"
#include "components/tiff_document.h"

namespace kv {
namespace {

// Image data is hashed in reads of up to this size, straight from the file.
constexpr std::size_t kHashRead = 4u << 20;

struct TiffScan {
  Bytes digest;                       // what the content hashes to
  std::optional<Bytes> storedDigest;  // the first directory's digest tag
  bool anyTable = false;
};

// Where the image data is read to: a buffer only as much of which is touched
// as the largest read needs.
struct ReadBuffer {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
};

// Adds `count` bytes at `offset` of the document to the digest, and what was
// added so far to `meter` (in steps of its own, finer than the reads).
bool HashRange(const TiffDocument& source, std::uint64_t offset, std::uint64_t count, ReadBuffer& buffer,
               EVP_MD_CTX* ctx, ByteProgressMeter& meter) {
  while (count > 0) {
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size));
    if (source.ReadAt(offset, buffer.data.get(), piece) != static_cast<std::int64_t>(piece)) return false;
    for (std::size_t done = 0; done < piece;) {
      const std::size_t step = std::min<std::size_t>(piece - done, ByteProgressMeter::kStep);
      if (EVP_DigestUpdate(ctx, buffer.data.get() + done, step) != 1) return false;
      done += step;
      if (!meter.Advance(step)) return false;
    }
    offset += piece;
    count -= piece;
  }
  return true;
}

// The current page's strips or tiles in their order, each as stored;
// neighbours that touch in the file are read as one.
bool HashImageData(TiffDocument& tiff, ReadBuffer& buffer, EVP_MD_CTX* ctx, ByteProgressMeter& meter) {
  TIFF* t = tiff.get();
  const TiffDocument& source = tiff;
  std::uint32_t pieces = TIFFIsTiled(t) ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
  std::uint64_t runStart = 0, runLength = 0;
  for (std::uint32_t i = 0; i < pieces; ++i) {
    int error = 0;
    std::uint64_t offset = TIFFGetStrileOffsetWithErr(t, i, &error);
    if (error) return false;
    std::uint64_t count = TIFFGetStrileByteCountWithErr(t, i, &error);
    if (error || offset > source.size() || count > source.size() - offset) return false;
    if (runLength > 0 && runStart + runLength == offset) {
      runLength += count;
      continue;
    }
    if (!HashRange(source, runStart, runLength, buffer, ctx, meter)) return false;
    runStart = offset;
    runLength = count;
  }
  return HashRange(source, runStart, runLength, buffer, ctx, meter);
}

// Nothing when the TIFF cannot be read, or when `meter` answered to stop.
std::optional<TiffScan> Scan(TiffDocument& tiff, ByteProgressMeter& meter) {
  EvpMdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  TiffScan scan;
  std::vector<Bytes> tables;
  ReadBuffer buffer;
  buffer.size = static_cast<std::size_t>(std::min<std::uint64_t>(kHashRead, tiff.size()));
  buffer.data.reset(new std::uint8_t[buffer.size]);
  if (!meter.Reached(0)) return std::nullopt;
  std::uint32_t pages = tiff.PageCount();
  for (std::uint32_t page = 1; page <= pages; ++page) {
    if (!tiff.SelectPage(page)) return std::nullopt;
    if (page == 1) scan.storedDigest = tiff.ByteTag(kTagTiffDigest);
    if (const auto& table = tiff.PageByteTag(page, kTagSignatureTable).bytes) tables.push_back(*table);
    if (!tiff.SelectPage(page) || !HashImageData(tiff, buffer, ctx.get(), meter)) return std::nullopt;
  }
  if (tiff.ErrorCount() > 0) return std::nullopt;
  for (const auto& table : tables)
    if (EVP_DigestUpdate(ctx.get(), table.data(), table.size()) != 1) return std::nullopt;
  scan.anyTable = !tables.empty();
  scan.digest.resize(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), scan.digest.data(), &size) != 1) return std::nullopt;
  scan.digest.resize(size);
  if (!meter.Reached(tiff.size())) return std::nullopt;
  return scan;
}

// Nothing when `progress` answered to stop.
std::optional<std::int32_t> CheckAnswer(TiffDocument& tiff, const ByteProgress& progress) {
  // Measured against the file: strips that share bytes cannot take it past the end.
  ByteProgressMeter meter(progress, tiff.size());
  auto scan = Scan(tiff, meter);
  if (meter.stopped()) return std::nullopt;
  if (!scan) return kTiffInvalid;
  if (!scan->anyTable || !scan->storedDigest) return kTiffNotSigned;
  if (scan->storedDigest->size() == scan->digest.size() &&
      CRYPTO_memcmp(scan->storedDigest->data(), scan->digest.data(), scan->digest.size()) == 0)
    return kTiffIntact;
  return kTiffModified;
}

}  // namespace

Status LibtiffTiffSeal::PageSignatures(const GlobalBlock& tiff,
                                       std::vector<TiffSignature>& signatures) const {
  if (tiff.empty()) return kInvalidArg;
  TiffDocument* open = tiff.Tiff();
  if (open == nullptr) return kFail;
  const TiffDocument::PageTag& tag = open->PageByteTag(page_, kTagSignatureTable);
  if (!tag.selected) return kFail;
  const std::optional<Bytes>& table = tag.bytes;
  if (!table) {
    signatures.clear();
    return kOk;
  }
  auto parsed = ParseSignatureTable(*table);
  if (!parsed) return kFail;
  signatures = std::move(*parsed);
  return kOk;
}

Status LibtiffTiffSeal::PageSignature(const GlobalBlock& tiff, std::int32_t index,
                                      TiffSignature& signature) const {
  std::vector<TiffSignature> signatures;
  Status status = PageSignatures(tiff, signatures);
  if (status != kOk) return status;
  if (index < 0 || static_cast<std::size_t>(index) >= signatures.size()) return kInvalidArg;
  signature = std::move(signatures[static_cast<std::size_t>(index)]);
  return kOk;
}

Status LibtiffTiffSeal::GetSignatureCount(const GlobalBlock& tiff, std::int32_t& count) {
  std::vector<TiffSignature> signatures;
  Status status = PageSignatures(tiff, signatures);
  if (status == kOk) count = static_cast<std::int32_t>(signatures.size());
  return status;
}

Status LibtiffTiffSeal::GetSignatureData(const GlobalBlock& tiff, Bytes& data,
                                         std::string& identity, std::string& timeText,
                                         std::optional<std::int32_t>& status, std::int32_t index) {
  data.clear();
  identity.clear();
  timeText.clear();
  status.reset();
  if (index == kEmbeddedPdfIndex) {
    if (tiff.empty()) return kInvalidArg;
    TiffDocument* open = tiff.Tiff();
    if (open == nullptr || !open->SelectPage(1)) return kFail;
    auto pdf = open->ByteTag(kTagEmbeddedPdf);
    if (!pdf || pdf->empty()) return kFail;
    data = std::move(*pdf);
    status = kEmbeddedPdfStatus;
    return kOk;
  }
  TiffSignature signature;
  Status result = PageSignature(tiff, index, signature);
  if (result != kOk) return result;
  data = std::move(signature.data);
  identity = std::move(signature.identity);
  timeText = std::move(signature.timeText);
  status = signature.status;
  return kOk;
}

Status LibtiffTiffSeal::GetSignatureRect(const GlobalBlock& tiff, std::int32_t index,
                                         MarkRect& rect) {
  TiffSignature signature;
  Status result = PageSignature(tiff, index, signature);
  if (result == kOk) rect = signature.rect;
  return result;
}

Status LibtiffTiffSeal::SelectPage(std::int32_t page) {
  if (page < 1) return kInvalidArg;
  page_ = page;
  return kOk;
}

Status LibtiffTiffSeal::CheckTiff(const GlobalBlock& tiff, std::int32_t& result, const ByteProgress& progress) {
  if (tiff.empty()) return kInvalidArg;
  TiffDocument* open = tiff.Tiff();
  if (open == nullptr) {
    result = kTiffInvalid;
    return kOk;
  }
  // Opening a TIFF checks it, and so does the check command: the digest is
  // taken once per opened document. A check stopped half way keeps nothing.
  if (!open->checkAnswer) {
    std::optional<std::int32_t> answer = CheckAnswer(*open, progress);
    if (!answer) return kOperationCancelled;
    open->checkAnswer = answer;
  }
  result = *open->checkAnswer;
  return kOk;
}

}  // namespace kv

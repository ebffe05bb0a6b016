#include "components/libtiff_tiff_seal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "components/component_status.h"
#include "components/memory_tiff.h"
#include "crypto/openssl_handles.h"

namespace kv {
namespace {

using DigestContext = EvpMdCtxPtr;

struct TiffScan {
  Bytes digest;                     // what the content hashes to
  std::optional<Bytes> storedDigest;  // the first directory's digest tag
  bool anyTable = false;
};

bool HashImageData(TIFF* tiff, ByteSpan file, EVP_MD_CTX* ctx) {
  std::uint32_t pieces = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
  for (std::uint32_t i = 0; i < pieces; ++i) {
    int error = 0;
    std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
    if (error) return false;
    std::uint64_t count = TIFFGetStrileByteCountWithErr(tiff, i, &error);
    if (error || offset > file.size() || count > file.size() - offset) return false;
    if (EVP_DigestUpdate(ctx, file.data() + offset, count) != 1) return false;
  }
  return true;
}

std::optional<TiffScan> Scan(MemoryTiff& tiff) {
  DigestContext ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  TiffScan scan;
  std::vector<Bytes> tables;
  std::uint32_t pages = tiff.DirectoryCount();
  for (std::uint32_t page = 1; page <= pages; ++page) {
    if (!tiff.SelectPage(page)) return std::nullopt;
    if (page == 1) scan.storedDigest = tiff.ByteTag(kTagTiffDigest);
    if (auto table = tiff.ByteTag(kTagSignatureTable)) tables.push_back(std::move(*table));
    if (!HashImageData(tiff.get(), tiff.bytes(), ctx.get())) return std::nullopt;
  }
  if (tiff.HadErrors()) return std::nullopt;
  for (const auto& table : tables)
    if (EVP_DigestUpdate(ctx.get(), table.data(), table.size()) != 1) return std::nullopt;
  scan.anyTable = !tables.empty();
  scan.digest.resize(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), scan.digest.data(), &size) != 1) return std::nullopt;
  scan.digest.resize(size);
  return scan;
}

}  // namespace

Status LibtiffTiffSeal::PageSignatures(const GlobalBlock& tiff,
                                       std::vector<TiffSignature>& signatures) const {
  if (tiff.empty()) return kInvalidArg;
  auto open = MemoryTiff::Open(tiff.bytes());
  if (!open || !open->SelectPage(page_)) return kFail;
  auto table = open->ByteTag(kTagSignatureTable);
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
    auto open = MemoryTiff::Open(tiff.bytes());
    if (!open) return kFail;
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

Status LibtiffTiffSeal::CheckTiff(const GlobalBlock& tiff, std::int32_t& result) {
  if (tiff.empty()) return kInvalidArg;
  auto open = MemoryTiff::Open(tiff.bytes());
  if (!open) {
    result = kTiffInvalid;
    return kOk;
  }
  auto scan = Scan(*open);
  if (!scan) {
    result = kTiffInvalid;
  } else if (!scan->anyTable || !scan->storedDigest) {
    result = kTiffNotSigned;
  } else if (scan->storedDigest->size() == scan->digest.size() &&
             CRYPTO_memcmp(scan->storedDigest->data(), scan->digest.data(), scan->digest.size()) == 0) {
    result = kTiffIntact;
  } else {
    result = kTiffModified;
  }
  return kOk;
}

}  // namespace kv

#include "app/document_files.h"

#include <algorithm>
#include <iterator>

#include "app/session.h"
#include "base/input_file.h"
#include "base/staged_file.h"

namespace kv {
namespace {

// Free names tried beside an extracted PDF before giving up.
constexpr int kMaxFreeNames = 100;

// The first `count` bytes of a regular file; fewer when it is shorter.
Bytes ReadHead(const std::string& path, std::size_t count) {
  return ReadRegularFileStart(path, count).value_or(Bytes{});
}

// Puts the bytes at `path` only when nothing stands there yet, so no file is
// ever replaced, and never a part of them. Nothing when `meter` answered to
// stop: the unplaced file then goes away with its temporary name.
std::optional<StagedFile::Placed> CreateNew(const std::string& path, ByteSpan bytes,
                                            ByteProgressMeter& meter) {
  std::optional<StagedFile> file = StagedFile::Create(path, StagedFile::Access::Ordinary);
  if (!file) return StagedFile::Placed::Failed;
  meter.Restart(bytes.size());
  for (std::size_t done = 0; done < bytes.size();) {
    if (!meter.Reached(done)) return std::nullopt;
    const std::size_t piece = std::min<std::size_t>(bytes.size() - done, ByteProgressMeter::kStep);
    if (!file->Write(bytes.subspan(done, piece))) break;
    done += piece;
  }
  if (!meter.Reached(bytes.size())) return std::nullopt;
  return file->Place(false);
}

}  // namespace

bool IsPdfHead(ByteSpan head) {
  return head.size() >= kDocumentHeadBytes && AsText(head.first(7)) == "%PDF-1.";
}

bool IsTiffHead(ByteSpan head) {
  static constexpr std::uint8_t kLittleEndianTiff[] = {0x49, 0x49, 0x2a, 0x00};
  return head.size() >= 4 && std::equal(std::begin(kLittleEndianTiff), std::end(kLittleEndianTiff), head.begin());
}

bool IsPdfFile(const std::string& path) { return IsPdfHead(ReadHead(path, kDocumentHeadBytes)); }

bool IsTiffFile(const std::string& path) { return IsTiffHead(ReadHead(path, 4)); }

bool ReadFileToGlobal(const std::string& path, GlobalBlock& block, SharedDocuments* documents) {
  if (!NamesAFile(path)) return false;
  std::shared_ptr<OpenedDocument> document = OpenShared(documents, path);
  if (!document || document->size() == 0) return false;
  block = GlobalBlock(std::move(document));
  return true;
}

std::string ExtractedPdfPath(const std::string& tiffPath) {
  // Only the file name loses its ".tif": a folder named "x.tif" stays whole.
  std::size_t slash = tiffPath.rfind('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string name = tiffPath.substr(nameStart);
  for (std::size_t at = name.find(".tif"); at != std::string::npos; at = name.find(".tif", at))
    name.erase(at, 4);
  return tiffPath.substr(0, nameStart) + name + ".pdf";
}

ExtractedPdfWrite WriteExtractedPdf(const std::string& path, Bytes pdf, const Messenger& messenger,
                                    std::string& writtenPath, const ByteProgress& progress) {
  if (pdf.empty()) return ExtractedPdfWrite::NothingToWrite;
  // The signing side stores the PDF with its header line broken by a 'Z'.
  if (pdf.size() > 9 && pdf[8] == 'Z') pdf[8] = '\n';

  ByteProgressMeter meter(progress, pdf.size());
  std::string stem = path;
  if (stem.ends_with(".pdf")) stem.resize(stem.size() - 4);
  for (int attempt = 0; attempt <= kMaxFreeNames; ++attempt) {
    std::string candidate = attempt == 0   ? path
                            : attempt == 1 ? stem + "-extracted.pdf"
                                           : stem + "-extracted-" + std::to_string(attempt) + ".pdf";
    std::optional<StagedFile::Placed> placed = CreateNew(candidate, pdf, meter);
    if (!placed) return ExtractedPdfWrite::Stopped;
    StagedFile::Placed result = *placed;
    if (result == StagedFile::Placed::Ok ||
        (result == StagedFile::Placed::Exists && FileHolds(candidate, pdf))) {
      writtenPath = candidate;
      return ExtractedPdfWrite::Written;
    }
    if (result == StagedFile::Placed::Failed) break;
  }
  messenger.Tell(MessageId::SignDataNotStored, BoxIcon::Exclamation, {}, false);
  return ExtractedPdfWrite::NotStored;
}

}  // namespace kv

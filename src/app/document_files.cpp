#include "app/document_files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/session.h"
#include "base/output_file.h"

namespace kv {
namespace {

constexpr int kStoreFailed = 2029;
// Free names tried beside an extracted PDF before giving up.
constexpr int kMaxFreeNames = 100;

// The first `count` bytes of a regular file; fewer when it is shorter.
Bytes ReadHead(const std::string& path, std::size_t count) {
  std::error_code ec;
  // Never open a FIFO or device: reading one could block for ever.
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  Bytes head(count);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(count));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

bool SameContent(const std::string& path, ByteSpan bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  if (std::filesystem::file_size(path, ec) != bytes.size() || ec) return false;
  return ReadHead(path, bytes.size()) == Bytes(bytes.begin(), bytes.end());
}

enum class CreateResult { Written, Exists, Failed };

// Creates `path` only when nothing stands there yet, so no file is ever
// replaced, and writes all bytes. A half-written file is removed again.
CreateResult CreateNew(const std::string& path, ByteSpan bytes) {
  OutputFile file(path, OutputFile::Mode::CreateNew);
  if (!file.is_open()) return file.exists() ? CreateResult::Exists : CreateResult::Failed;
  file.Write(bytes);
  if (!file.Close()) {
    ::unlink(path.c_str());
    return CreateResult::Failed;
  }
  return CreateResult::Written;
}

}  // namespace

bool IsPdfFile(const std::string& path) {
  Bytes head = ReadHead(path, 8);
  return head.size() == 8 && AsText(ByteSpan(head).first(7)) == "%PDF-1.";
}

bool IsTiffFile(const std::string& path) {
  Bytes head = ReadHead(path, 4);
  return head == Bytes{0x49, 0x49, 0x2a, 0x00};
}

bool ReadFileToGlobal(const std::string& path, GlobalBlock& block, SharedDocuments* documents) {
  if (CharacterCount(path) < 4) return false;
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

int WriteExtractedPdf(const std::string& path, Bytes pdf, const Messenger& messenger,
                      std::string& writtenPath) {
  if (pdf.empty()) return -1;
  // The signing side stores the PDF with its header line broken by a 'Z'.
  if (pdf.size() > 9 && pdf[8] == 'Z') pdf[8] = '\n';

  std::string stem = path;
  if (stem.ends_with(".pdf")) stem.resize(stem.size() - 4);
  for (int attempt = 0; attempt <= kMaxFreeNames; ++attempt) {
    std::string candidate = attempt == 0   ? path
                            : attempt == 1 ? stem + "-extracted.pdf"
                                           : stem + "-extracted-" + std::to_string(attempt) + ".pdf";
    CreateResult result = CreateNew(candidate, pdf);
    if (result == CreateResult::Written || (result == CreateResult::Exists && SameContent(candidate, pdf))) {
      writtenPath = candidate;
      return 0;
    }
    if (result == CreateResult::Failed) break;
  }
  messenger.Tell(kStoreFailed, BoxIcon::Exclamation, {}, false);
  return -3;
}

}  // namespace kv

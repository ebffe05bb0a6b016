#include "cli/document_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "app/document_files.h"
#include "base/input_file.h"
#include "cli/terminal_text.h"

namespace kv::cli {
namespace {

namespace fs = std::filesystem;

using FolderIdentity = std::pair<dev_t, ino_t>;

class FolderWalk {
 public:
  explicit FolderWalk(DocumentList& list) : list_(list) {}

  void Walk(const std::string& folder, const std::string& folderGiven) {
    struct stat info{};
    if (::stat(folder.c_str(), &info) != 0) return;
    // A symbolic link back to a folder above would walk for ever.
    if (!visited_.insert({info.st_dev, info.st_ino}).second) return;

    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      entries.push_back(it->path());
    if (ec) {
      Unreadable(folder, folderGiven, ec.message());
      return;
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) Visit(entry.string(), folderGiven);
  }

 private:
  void Visit(const std::string& path, const std::string& folderGiven) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) {
      // A link that leads nowhere, or a file that went away meanwhile.
      Unreadable(path, folderGiven, std::strerror(errno));
      return;
    }
    if (S_ISDIR(info.st_mode)) {
      Walk(path, folderGiven);
      return;
    }
    // Pipes and devices are no documents, and reading one could block.
    if (!S_ISREG(info.st_mode)) return;
    // One read of the first bytes both tells whether the file can be read
    // and what it is: the walk is the serial part of a batch.
    errno = 0;
    std::optional<Bytes> head = ReadRegularFileStart(path, kDocumentHeadBytes);
    if (!head) {
      Unreadable(path, folderGiven, std::strerror(errno != 0 ? errno : EIO));
      return;
    }
    if (IsPdfHead(*head) || IsTiffHead(*head)) list_.documents.push_back({path, folderGiven, {}});
  }

  void Unreadable(const std::string& path, const std::string& folderGiven, const std::string& why) {
    list_.documents.push_back({path, folderGiven, "cannot read " + PrintableText(path) + ": " + why});
  }

  DocumentList& list_;
  std::set<FolderIdentity> visited_;
};

}  // namespace

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

DocumentList CollectDocuments(const std::vector<std::string>& operands, bool recursive) {
  DocumentList list;
  for (const std::string& operand : operands) {
    if (!IsFolder(operand)) {
      list.documents.push_back({operand, {}, {}});
      continue;
    }
    if (!recursive) {
      list.error = PrintableText(operand) + " is a folder: give -r to walk it";
      return list;
    }
    // Each folder given is walked on its own, so a folder given twice (or
    // inside another one given) lists its documents again, as asked.
    FolderWalk(list).Walk(operand, operand);
  }
  return list;
}

}  // namespace kv::cli

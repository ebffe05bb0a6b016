/*
 * Makes the output folders for export and render: MakeOutFolder makes DIR, and MakeDocumentFolder
 * makes a new folder per document as the layout chooses. The two Remove functions tidy such a
 * folder afterwards and never touch DIR itself. Outside flat layout, a document folder is always
 * one that mkdir has just made, with a numeric suffix when the name is taken.
 */
#include "cli/out_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/staged_file.h"
#include "cli/terminal_text.h"

namespace kv::cli {
namespace {

namespace fs = std::filesystem;

// The path of the document's folder before it is made unique.
fs::path WantedFolder(const fs::path& out, Layout layout, const FoundDocument& document) {
  fs::path path(document.path);
  // With tree layout, docs/x/a.pdf under the folder docs becomes OUT/x/a.pdf; a path not below
  // that folder, which gives a leading "..", falls back to OUT/a.pdf as in document layout.
  if (layout == Layout::Tree && !document.folderGiven.empty()) {
    std::error_code ec;
    fs::path below = fs::relative(path, document.folderGiven, ec);
    if (!ec && !below.empty() && *below.begin() != "..") return out / below;
  }
  return out / path.filename();
}

// mkdir either makes the folder or fails: two documents, or an earlier run,
// can never end up in the same one.
bool MakeNew(const fs::path& folder) { return ::mkdir(folder.c_str(), 0777) == 0; }

}  // namespace

bool MakeOutFolder(const std::string& out) {
  std::error_code ec;
  fs::create_directories(out, ec);
  if (fs::is_directory(out, ec)) return true;
  std::fprintf(stderr, "keldravista-cli: cannot use %s as the output folder\n", PrintableText(out).c_str());
  return false;
}

std::string MakeDocumentFolder(const std::string& out, Layout layout, const FoundDocument& document,
                               std::string& error) {
  if (layout == Layout::Flat) return out;
  fs::path wanted = WantedFolder(out, layout, document);
  std::error_code ec;
  fs::create_directories(wanted.parent_path(), ec);
  if (MakeNew(wanted)) return wanted.string();
  // errno is still the one from the last mkdir, so suffixes are tried only while the name was
  // taken: OUT/a.pdf, then OUT/a.pdf-2, OUT/a.pdf-3, up to -99999.
  for (int n = 2; errno == EEXIST && n < 100000; ++n) {
    fs::path candidate = wanted;
    candidate += "-" + std::to_string(n);
    if (MakeNew(candidate)) return candidate.string();
  }
  error = "cannot make a folder for the files at " + PrintableText(wanted.string()) + ": " +
          std::strerror(errno);
  return {};
}

void RemoveHalfWritten(const std::string& folder, const std::string& out) {
  // In flat layout the folder is DIR itself, which holds other documents' files and is left alone.
  if (folder.empty() || fs::path(folder) == fs::path(out)) return;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (IsStagedTemporaryName(it->path().filename().string())) fs::remove(it->path(), ignored);
  }
}

void RemoveIfEmpty(const std::string& folder, const std::string& out) {
  if (folder.empty() || fs::path(folder) == fs::path(out)) return;
  ::rmdir(folder.c_str());  // fails, as meant, when anything is inside
}

}  // namespace kv::cli

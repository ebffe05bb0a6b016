/*
 * Hands out one opened document per path, reusing the weakly held latest one while it is alive and
 * its file is unchanged.
 */
#include "components/shared_documents.h"

namespace kv {

std::shared_ptr<OpenedDocument> SharedDocuments::Open(const std::string& path) {
  std::shared_ptr<OpenedDocument> held = current_.lock();
  if (held && held->path() == path && held->StillAt(path)) return held;
  std::shared_ptr<OpenedDocument> opened = OpenedDocument::Open(path);
  // Only the latest document is remembered; a different path replaces it.
  current_ = opened;
  return opened;
}

std::shared_ptr<OpenedDocument> OpenShared(SharedDocuments* documents, const std::string& path) {
  return documents ? documents->Open(path) : OpenedDocument::Open(path);
}

}  // namespace kv

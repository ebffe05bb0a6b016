#pragma once
// The document that a session's components read, shared between them: the
// document engine, the seal components, the view and the open TIFF ask for a
// path and get one opened document, so that a file is read and parsed once.
// It is held weakly: it lives while a component holds it, and a file that was
// replaced or written since it was opened is opened afresh. One per session;
// a session's commands run one at a time.
#include <memory>
#include <string>

#include "components/opened_document.h"

namespace kv {

class SharedDocuments {
 public:
  // The document at `path`: the one a component holds when the file is
  // unchanged, else newly opened. Null when the file cannot be opened.
  std::shared_ptr<OpenedDocument> Open(const std::string& path);

 private:
  std::weak_ptr<OpenedDocument> current_;
};

// `documents` when given, else a document of its own.
std::shared_ptr<OpenedDocument> OpenShared(SharedDocuments* documents, const std::string& path);

}  // namespace kv

#pragma once
// The open TIFF as the main window holds it and hands it to the TIFF
// component with every call. It is the document itself, opened once — read
// from its file as needed rather than copied into memory — or bytes in
// memory for a TIFF that comes from elsewhere. It moves between holders but
// is never copied by accident.
#include <memory>
#include <utility>

#include "base/bytes.h"
#include "components/opened_document.h"

namespace kv {

class TiffDocument;

class GlobalBlock {
 public:
  GlobalBlock() = default;
  explicit GlobalBlock(Bytes bytes)
      : document_(bytes.empty() ? nullptr : OpenedDocument::FromBytes(std::move(bytes))) {}
  explicit GlobalBlock(std::shared_ptr<OpenedDocument> document) : document_(std::move(document)) {}
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  GlobalBlock(GlobalBlock&& other) noexcept = default;
  GlobalBlock& operator=(GlobalBlock&& other) noexcept = default;

  bool empty() const { return !document_ || document_->size() == 0; }
  std::uint64_t size() const { return document_ ? document_->size() : 0; }
  // libtiff's view of it, or null when it is no TIFF that libtiff opens.
  TiffDocument* Tiff() const { return document_ ? document_->Tiff() : nullptr; }
  // Its pages as the TIFF counts them; 0 when it is no TIFF.
  std::int32_t PageCount() const;
  void Free() { document_.reset(); }

 private:
  std::shared_ptr<OpenedDocument> document_;
};

}  // namespace kv

#pragma once
// A document view without a screen, for the command-line tool and tests: it
// knows the page count of the loaded document and records every field mark.
#include <memory>
#include <optional>
#include <vector>

#include "components/document_display.h"
#include "components/field_mark.h"
#include "components/shared_documents.h"

namespace kv {

class HeadlessDocumentDisplay : public DocumentDisplay {
 public:
  // With `documents`, the page count comes from the document its session
  // has open; without, the view opens the document by itself.
  explicit HeadlessDocumentDisplay(std::shared_ptr<SharedDocuments> documents = nullptr);

  std::int32_t LoadDocument(const std::string& path) override;
  void CloseDocument() override;
  void ClearFieldMark() override;
  void MarkField(std::int32_t page, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom, std::int32_t style) override;
  void Start(std::int32_t mode) override {}
  void Refresh(std::int16_t flags) override {}
  std::int32_t PageCount() const override { return page_count_; }

  const std::string& documentPath() const { return path_; }
  // The mark shown now, and every mark set since the start.
  const std::optional<FieldMark>& currentMark() const { return current_; }
  const std::vector<FieldMark>& marks() const { return marks_; }
  int clearCount() const { return clears_; }

 private:
  std::shared_ptr<SharedDocuments> documents_;
  std::string path_;
  std::int32_t page_count_ = 0;
  std::optional<FieldMark> current_;
  std::vector<FieldMark> marks_;
  int clears_ = 0;
};

}  // namespace kv

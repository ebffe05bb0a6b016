#pragma once
// The document view of the main window: shows the open PDF or TIFF and marks
// a signature field on it. Numbers in the comments are the member ids the
// program calls.
#include <cstdint>
#include <string>

namespace kv {

class DocumentDisplay {
 public:
  virtual ~DocumentDisplay() = default;

  // 10: 0 when the document is displayed.
  virtual std::int32_t LoadDocument(const std::string& path) = 0;
  // 12
  virtual void CloseDocument() = 0;
  // 14: removes the mark MarkField set.
  virtual void ClearFieldMark() = 0;
  // 15: marks a field: its page (from 1) and rectangle in points from the top
  // left of the displayed page; the program always passes 1 as `style`.
  virtual void MarkField(std::int32_t page, std::int32_t left, std::int32_t top,
                         std::int32_t right, std::int32_t bottom, std::int32_t style) = 0;
  // 16: called once at start-up with 0.
  virtual void Start(std::int32_t mode) = 0;
  // 17: redraws after loading and resizing; the program passes 0.
  virtual void Refresh(std::int16_t flags) = 0;
  // Property 2: pages of the displayed document, 0 without one.
  virtual std::int32_t PageCount() const = 0;
};

}  // namespace kv

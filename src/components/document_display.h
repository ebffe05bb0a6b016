#pragma once
// The document view of the main window: shows the open PDF or TIFF and marks
// a signature field on it.
#include <cstdint>
#include <string>

namespace kv {

// LoadDocument's answer for a document on show; anything else failed.
inline constexpr std::int32_t kDisplayed = 0;
inline bool Displayed(std::int32_t answer) { return answer == kDisplayed; }

class DocumentDisplay {
 public:
  virtual ~DocumentDisplay() = default;

  // kDisplayed when the document is displayed.
  virtual std::int32_t LoadDocument(const std::string& path) = 0;
  virtual void CloseDocument() = 0;
  // Removes the mark MarkField set.
  virtual void ClearFieldMark() = 0;
  // Marks a field: its page (from 1) and rectangle in points from the top
  // left of the displayed page; the program always passes 1 as `style`.
  virtual void MarkField(std::int32_t page, std::int32_t left, std::int32_t top,
                         std::int32_t right, std::int32_t bottom, std::int32_t style) = 0;
  // Called once at start-up with 0.
  virtual void Start(std::int32_t mode) = 0;
  // Redraws after loading and resizing; the program passes 0.
  virtual void Refresh(std::int16_t flags) = 0;
  // Pages of the displayed document, 0 without one.
  virtual std::int32_t PageCount() const = 0;
};

}  // namespace kv

/*
 * Carries document-view calls from the worker thread to the Qt view through the bridge. Only
 * LoadDocument does work here: it opens the page source and records its page count before handing
 * the source to the view.
 */
#include "app/gui/display_proxy.h"

namespace kv::gui {

DisplayProxy::DisplayProxy(UiCallBridge& bridge, QtDocumentDisplay* display)
    : bridge_(bridge), display_(display) {}

std::int32_t DisplayProxy::LoadDocument(const std::string& path) {
  std::shared_ptr<PageSource> source = OpenPageSource(path);
  // Returns 1 when no page source opens; the view is then left as it was and the page count keeps
  // its last value.
  if (!source) return 1;
  pageCount_ = source->pageCount();
  OnView([source](QtDocumentDisplay& view) { view.ShowPages(source); });
  return kDisplayed;
}

void DisplayProxy::CloseDocument() {
  // The count is cleared at once, so PageCount answers 0 even before the queued close reaches the
  // view.
  pageCount_ = 0;
  OnView([](QtDocumentDisplay& view) { view.CloseDocument(); });
}

void DisplayProxy::ClearFieldMark() {
  OnView([](QtDocumentDisplay& view) { view.ClearFieldMark(); });
}

void DisplayProxy::MarkField(std::int32_t page, std::int32_t left, std::int32_t top, std::int32_t right,
                             std::int32_t bottom, std::int32_t style) {
  OnView([=](QtDocumentDisplay& view) { view.MarkField(page, left, top, right, bottom, style); });
}

void DisplayProxy::Start(std::int32_t mode) {
  OnView([mode](QtDocumentDisplay& view) { view.Start(mode); });
}

void DisplayProxy::Refresh(std::int16_t flags) {
  OnView([flags](QtDocumentDisplay& view) { view.Refresh(flags); });
}

}  // namespace kv::gui

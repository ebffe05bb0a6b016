#pragma once
// The document view as a command on a worker thread sees it. A document is
// opened on the worker (reading a big file must not freeze the window) and
// handed over; every other call is carried to the view in order, without
// waiting. The page count is kept here, so asking for it never waits either.
#include <QPointer>

#include <atomic>

#include "app/gui/ui_call_bridge.h"
#include "components/document_display.h"
#include "components/qt/qt_document_display.h"

namespace kv::gui {

class DisplayProxy : public DocumentDisplay {
 public:
  DisplayProxy(UiCallBridge& bridge, QtDocumentDisplay* display);

  std::int32_t LoadDocument(const std::string& path) override;
  void CloseDocument() override;
  void ClearFieldMark() override;
  void MarkField(std::int32_t page, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom, std::int32_t style) override;
  void Start(std::int32_t mode) override;
  void Refresh(std::int16_t flags) override;
  std::int32_t PageCount() const override { return pageCount_; }

 private:
  // Runs `call` on the view, on the user-interface thread, if the view still stands.
  template <typename Call>
  void OnView(Call call) {
    QPointer<QtDocumentDisplay> display = display_;
    bridge_.Post([display, call] {
      if (display) call(*display);
    });
  }

  UiCallBridge& bridge_;
  QPointer<QtDocumentDisplay> display_;
  std::atomic<std::int32_t> pageCount_{0};
};

}  // namespace kv::gui

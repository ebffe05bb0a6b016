#pragma once
// The document view of the main window: a bar with the page number, page
// count and zoom above the column of pages. It answers the program's display
// calls on the user-interface thread; a command on another thread reaches it
// through a proxy.
#include <QWidget>

#include <memory>

#include "components/document_display.h"
#include "components/qt/page_column_view.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace kv {

struct DocumentDisplayTexts {
  PageColumnTexts pages;
  QString page = QStringLiteral("Page");
  QString ofCount = QStringLiteral("of %1");
  QString previousPage = QStringLiteral("Previous page");
  QString nextPage = QStringLiteral("Next page");
  QString zoom = QStringLiteral("Zoom");
  QString fitWidth = QStringLiteral("Fit width");
  QString fitPage = QStringLiteral("Fit page");
  QString zoomIn = QStringLiteral("Zoom in");
  QString zoomOut = QStringLiteral("Zoom out");
};

class QtDocumentDisplay : public QWidget, public DocumentDisplay {
  Q_OBJECT
 public:

  explicit QtDocumentDisplay(QWidget* parent = nullptr, const DocumentDisplayTexts& texts = {});

  std::int32_t LoadDocument(const std::string& path) override;
  void CloseDocument() override;
  void ClearFieldMark() override;
  void MarkField(std::int32_t page, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom, std::int32_t style) override;
  void Start(std::int32_t mode) override;
  void Refresh(std::int16_t flags) override;
  std::int32_t PageCount() const override { return pages_->pageCount(); }

  // Shows pages opened elsewhere (a worker thread); null closes.
  void ShowPages(std::shared_ptr<PageSource> source);

  PageColumnView* pages() const { return pages_; }
  QSpinBox* pageNumber() const { return pageNumber_; }
  QComboBox* zoomChoice() const { return zoomChoice_; }

 private:
  void UpdateBar();
  void ChooseZoom(int index);

  DocumentDisplayTexts texts_;
  PageColumnView* pages_;
  QToolButton* previous_;
  QToolButton* next_;
  QSpinBox* pageNumber_;
  QLabel* pageCount_;
  QComboBox* zoomChoice_;
  QToolButton* zoomOut_;
  QToolButton* zoomIn_;
};

}  // namespace kv

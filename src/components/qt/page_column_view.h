#pragma once
// The pages of a document one below the other in a scrolling column. It lays
// out every page from its size alone, paints the few in sight from the
// renderer's cache (a page still being drawn shows an empty sheet, one that
// cannot be drawn a note saying so), zooms, goes from page to page, and
// frames a signature field.
#include <QAbstractScrollArea>

#include <memory>
#include <optional>
#include <vector>

#include "components/field_mark.h"
#include "components/qt/page_cache.h"
#include "components/qt/page_renderer.h"
#include "components/qt/page_source.h"

namespace kv {

enum class ZoomMode { FitWidth, FitPage, Fixed };

inline constexpr double kMinZoomPercent = 25;
inline constexpr double kMaxZoomPercent = 400;
// The fixed zooms, in percent; zooming in and out steps along them.
inline constexpr int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

struct PageColumnTexts {
  QString pageNotShown = QStringLiteral("This page cannot be displayed.");
  QString pageRendering = QStringLiteral("Loading page...");
  QString noDocument = QStringLiteral("No document open");
};

class PageColumnView : public QAbstractScrollArea {
  Q_OBJECT
 public:

  explicit PageColumnView(QWidget* parent = nullptr);

  void setTexts(const PageColumnTexts& texts);
  // Shows the pages of `source` from the first one; null shows nothing.
  void SetSource(std::shared_ptr<PageSource> source);
  int pageCount() const { return source_ ? source_->pageCount() : 0; }

  // The page (from 0) in the middle of the view.
  int currentPage() const { return current_; }
  void GoToPage(int page);

  ZoomMode zoomMode() const { return zoomMode_; }
  // The zoom in effect, in percent of 96 dpi.
  double zoomPercent() const { return zoomPercent_; }
  void SetZoom(ZoomMode mode, double percent = 100);
  // One step up or down the zoom ladder.
  void ZoomBy(int steps);

  // The field mark: page from 1, rectangle in document units from the top
  // left of the page as displayed. The view scrolls it into sight.
  void SetMark(const FieldMark& mark);
  void ClearMark();
  const std::optional<FieldMark>& mark() const { return mark_; }
  // Where the frame of the mark is drawn, in viewport pixels (empty without a mark).
  QRect markFrameInViewport() const;
  // Where page `page` (from 0) stands, in viewport pixels.
  QRect pageRectInViewport(int page) const;

  // Pages drawn and kept, and whether the page has its picture at the current size.
  const PageCache& cache() const { return cache_; }
  bool pageShown(int page);

 signals:
  void currentPageChanged(int page);
  void zoomChanged();
  // Every time pages were painted; `drawn` counts those painted with their picture.
  void painted(int drawn);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Relayout();
  double FitPercent(ZoomMode mode) const;
  double PixelsPerUnit(int page) const;
  QRect MarkFrame() const;  // content coordinates
  void ScrollIntoView(const QRect& contentRect);
  void UpdateCurrentPage();
  int FirstPageBelow(int contentY) const;
  void PaintPage(QPainter& painter, int page, const QRect& rect, int& drawn);
  void RequestVisiblePages();
  void OnRendered(int generation, int page, QSize size, const QImage& image);

  PageColumnTexts texts_;
  std::shared_ptr<PageSource> source_;
  PageRenderer* renderer_;
  PageCache cache_;
  int generation_ = 0;
  std::vector<QRect> pages_;  // content coordinates
  QSize content_;
  int current_ = 0;
  ZoomMode zoomMode_ = ZoomMode::FitWidth;
  double zoomPercent_ = 100;
  double fixedPercent_ = 100;
  std::optional<FieldMark> mark_;
  std::vector<RenderRequest> wanted_;
  int wheelAngle_ = 0;  // Ctrl+wheel turned short of a whole step
};

}  // namespace kv

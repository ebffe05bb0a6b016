/*
 * Shows a document's pages as one scrolled column. Relayout places each page's rect in content
 * coordinates from the source's sizes and the zoom; paintEvent draws the pages in view from the
 * PageCache, then RequestVisiblePages asks the renderer for the missing or wrongly sized ones.
 * OnRendered files the results, dropping any from an older source by `generation_`. Scrolling
 * updates the current page, zoom keeps the place at the top of the view, and a field mark is drawn
 * as a red frame around a rectangle in page units.
 */
#include "components/qt/page_column_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

constexpr int kMargin = 12;            // around the column
constexpr int kGap = 12;               // between pages
constexpr int kMarkGap = 4;            // between a field and its frame
constexpr int kMarkWidth = 3;          // of the frame's band
constexpr int kPrefetch = 1;           // pages drawn ahead on either side
// 256 MiB of drawn pages.
constexpr std::size_t kCacheBudget = std::size_t{256} << 20;

const QColor kBackground(0x80, 0x80, 0x80);
const QColor kShadow(0x50, 0x50, 0x50);
const QColor kPlaceholder(0xe8, 0xe8, 0xe8);
const QColor kPlaceholderText(0x60, 0x60, 0x60);
const QColor kMarkColor(0xff, 0x00, 0x00);

}  // namespace

PageColumnView::PageColumnView(QWidget* parent)
    : QAbstractScrollArea(parent), renderer_(new PageRenderer(this)), cache_(kCacheBudget) {
  setFocusPolicy(Qt::StrongFocus);
  // A bar that comes and goes would change the width that "fit width" fits.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAutoFillBackground(false);
  connect(renderer_, &PageRenderer::Rendered, this, &PageColumnView::OnRendered);
}

void PageColumnView::setTexts(const PageColumnTexts& texts) {
  texts_ = texts;
  viewport()->update();
}

// The new generation is taken before the cache is cleared, so images still arriving for the old
// source are dropped in OnRendered. currentPageChanged is emitted even when the page stays 0.
void PageColumnView::SetSource(std::shared_ptr<PageSource> source) {
  source_ = std::move(source);
  generation_ = renderer_->SetSource(source_);
  cache_.Clear();
  wanted_.clear();
  mark_.reset();
  current_ = 0;
  Relayout();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateCurrentPage();
  emit currentPageChanged(current_);
  viewport()->update();
}

// Needs a source; callers reach it only with one set.
double PageColumnView::PixelsPerUnit(int page) const {
  return source_->pixelsPerUnit(page) * zoomPercent_ / 100.0;
}

// Fit width: with a 824-pixel viewport (800 inside the margins) and the widest page 600 pixels at
// 100%, percent is 133.3. Fit page also holds the current page's full height: a 624-pixel-high
// viewport and an 800-pixel page give 75, and the smaller one wins. The result is clamped to the
// zoom range.
double PageColumnView::FitPercent(ZoomMode mode) const {
  if (!source_ || source_->pageCount() == 0) return 100;
  double widest = 1;
  for (int i = 0; i < source_->pageCount(); ++i)
    widest = std::max(widest, source_->pageSize(i).width() * source_->pixelsPerUnit(i));
  const double width = std::max(1, viewport()->width() - 2 * kMargin);
  double percent = 100.0 * width / widest;
  if (mode == ZoomMode::FitPage) {
    const int page = std::clamp(current_, 0, source_->pageCount() - 1);
    const double tall = std::max(1.0, source_->pageSize(page).height() * source_->pixelsPerUnit(page));
    const double height = std::max(1, viewport()->height() - 2 * kMargin);
    percent = std::min(percent, 100.0 * height / tall);
  }
  return std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
}

// Pages are rounded to whole pixels, at least 1 each, stacked from y = kMargin with kGap between.
// Two 600 by 800 pages at 100% sit at y 12 and 824, and the content is 1636 high. The content is
// at least as wide as the viewport so narrow pages centre in it.
void PageColumnView::Relayout() {
  pages_.clear();
  if (!source_) {
    content_ = QSize();
  } else {
    zoomPercent_ = zoomMode_ == ZoomMode::Fixed ? fixedPercent_ : FitPercent(zoomMode_);
    const int count = source_->pageCount();
    pages_.reserve(static_cast<std::size_t>(count));
    int y = kMargin;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
      const double scale = PixelsPerUnit(i);
      const QSizeF size = source_->pageSize(i);
      const int w = std::max(1, static_cast<int>(std::lround(size.width() * scale)));
      const int h = std::max(1, static_cast<int>(std::lround(size.height() * scale)));
      pages_.emplace_back(0, y, w, h);
      y += h + kGap;
      widest = std::max(widest, w);
    }
    const int width = std::max(widest + 2 * kMargin, viewport()->width());
    for (QRect& page : pages_) page.moveLeft((width - page.width()) / 2);
    content_ = QSize(width, y - kGap + kMargin);
  }
  // Ranges are set even without a source, so an empty view has nothing to scroll.
  horizontalScrollBar()->setRange(0, std::max(0, content_.width() - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setRange(0, std::max(0, content_.height() - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(20);
}

// The first page whose bottom reaches contentY, found by binary search over the pages in column
// order; past the last page it gives the last. QRect's bottom() is top + height - 1. Every caller
// checks that `pages_` is not empty first.
int PageColumnView::FirstPageBelow(int contentY) const {
  auto it = std::lower_bound(pages_.begin(), pages_.end(), contentY,
                             [](const QRect& page, int y) { return page.bottom() < y; });
  return static_cast<int>(std::min<std::ptrdiff_t>(it - pages_.begin(),
                                                   std::ssize(pages_) - 1));
}

// With a 600-pixel viewport at top 700: page 0 spans 12 to 811, ending above 700 + 300 while page
// 1 starts at 824 within view, so page 1 becomes current.
void PageColumnView::UpdateCurrentPage() {
  if (pages_.empty()) return;
  const int top = verticalScrollBar()->value();
  int page = FirstPageBelow(top);
  // A page mostly scrolled past gives way to the next one.
  if (pages_[page].bottom() < top + viewport()->height() / 2 && page + 1 < std::ssize(pages_) &&
      pages_[page + 1].top() <= top + viewport()->height())
    ++page;
  // At the end of the column the last pages cannot reach the top.
  if (verticalScrollBar()->value() == verticalScrollBar()->maximum() && verticalScrollBar()->maximum() > 0)
    page = std::max(page, FirstPageBelow(top + viewport()->height() / 2));
  if (page != current_) {
    current_ = page;
    emit currentPageChanged(current_);
  }
}

// setValue clamps to the scroll maximum, so a page near the end may not reach the top. The scroll
// runs UpdateCurrentPage through scrollContentsBy, and the lines below then set the page asked
// for, so it wins over the computed one.
void PageColumnView::GoToPage(int page) {
  if (pages_.empty()) return;
  page = std::clamp(page, 0, static_cast<int>(pages_.size()) - 1);
  verticalScrollBar()->setValue(pages_[static_cast<std::size_t>(page)].top() - kMargin);
  if (current_ != page) {
    current_ = page;
    emit currentPageChanged(current_);
  }
}

// Top at 500 on a page at 12 of height 800 gives fraction 0.61; after zooming to 200% that page is
// 1600 high and the view goes back to 12 + 976 = 988. Fit page then goes to the page that was
// current instead.
void PageColumnView::SetZoom(ZoomMode mode, double percent) {
  // Keep the place at the top of the view where it is.
  int anchorPage = 0;
  double anchorFraction = 0;
  if (!pages_.empty()) {
    const int top = verticalScrollBar()->value();
    anchorPage = FirstPageBelow(top);
    const QRect& page = pages_[static_cast<std::size_t>(anchorPage)];
    anchorFraction = double(top - page.top()) / page.height();
  }
  const int keepPage = current_;
  zoomMode_ = mode;
  if (mode == ZoomMode::Fixed) fixedPercent_ = std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
  Relayout();
  if (!pages_.empty()) {
    const QRect& page = pages_[static_cast<std::size_t>(anchorPage)];
    verticalScrollBar()->setValue(page.top() + static_cast<int>(std::lround(anchorFraction * page.height())));
    if (mode == ZoomMode::FitPage) GoToPage(keepPage);
  }
  UpdateCurrentPage();
  viewport()->update();
  emit zoomChanged();
}

// The half-percent margin makes a step equal to the present zoom not count: from exactly a step,
// one step up moves to the next step above it. Past the last step the zoom goes to the maximum,
// before the first to the minimum.
void PageColumnView::ZoomBy(int steps) {
  double percent = zoomPercent_;
  for (; steps > 0; --steps) {
    auto next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent + 0.5);
    percent = next == std::end(kZoomSteps) ? kMaxZoomPercent : double(*next);
  }
  for (; steps < 0; ++steps) {
    auto next = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent - 0.5);
    percent = next == std::begin(kZoomSteps) ? kMinZoomPercent : double(*(next - 1));
  }
  SetZoom(ZoomMode::Fixed, percent);
}

// `mark_->page` is 1-based; the rect is in page units and its edges may come in either order. Near
// edges are floored and far ones ceiled, so the frame covers the whole field: at scale 2, left
// 10.3 gives 20 and right 20.2 gives 41. The frame then grows by kMarkGap + kMarkWidth, 7 pixels,
// on each side.
QRect PageColumnView::MarkFrame() const {
  if (!mark_ || !source_) return {};
  const int page = mark_->page - 1;
  if (page < 0 || page >= std::ssize(pages_)) return {};
  const double scale = PixelsPerUnit(page);
  const MarkRect& r = mark_->rect;
  auto px = [scale](std::int32_t v) { return static_cast<int>(std::floor(v * scale)); };
  QRect field = QRect(QPoint(px(std::min(r.left, r.right)), px(std::min(r.top, r.bottom))),
                      QPoint(static_cast<int>(std::ceil(std::max(r.left, r.right) * scale)),
                             static_cast<int>(std::ceil(std::max(r.top, r.bottom) * scale))));
  field.translate(pages_[static_cast<std::size_t>(page)].topLeft());
  const int out = kMarkGap + kMarkWidth;
  return field.adjusted(-out, -out, out, out);
}

// Only scrolls when the rect is not wholly in view, then centres it; the scroll bars clamp
// out-of-range values.
void PageColumnView::ScrollIntoView(const QRect& contentRect) {
  const QRect visible(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
  if (visible.contains(contentRect)) return;
  horizontalScrollBar()->setValue(contentRect.center().x() - viewport()->width() / 2);
  verticalScrollBar()->setValue(contentRect.center().y() - viewport()->height() / 2);
}

void PageColumnView::SetMark(const FieldMark& mark) {
  mark_ = mark;
  const QRect frame = MarkFrame();
  // The extra 2 × kMargin around the frame keeps some page around the field in view.
  if (!frame.isEmpty()) ScrollIntoView(frame.adjusted(-2 * kMargin, -2 * kMargin, 2 * kMargin, 2 * kMargin));
  viewport()->update();
}

void PageColumnView::ClearMark() {
  mark_.reset();
  viewport()->update();
}

QRect PageColumnView::markFrameInViewport() const {
  QRect frame = MarkFrame();
  return frame.isEmpty() ? frame : frame.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

QRect PageColumnView::pageRectInViewport(int page) const {
  if (page < 0 || page >= std::ssize(pages_)) return {};
  return pages_[static_cast<std::size_t>(page)].translated(-horizontalScrollBar()->value(),
                                                           -verticalScrollBar()->value());
}

// True only when the cache holds the page at its present device-pixel size, a failed page
// included. Find also marks the page as recently used.
bool PageColumnView::pageShown(int page) {
  const QRect rect = pageRectInViewport(page);
  if (rect.isEmpty()) return false;
  const PageCache::Entry* entry = cache_.Find(page);
  return entry != nullptr && entry->size == rect.size() * devicePixelRatioF();
}

// A failed page shows a placeholder, a cached image is scaled into the rect even at a stale size,
// and a page not yet drawn shows white with the rendering text. `drawn` counts only pages shown at
// their present size.
void PageColumnView::PaintPage(QPainter& painter, int page, const QRect& rect, int& drawn) {
  painter.fillRect(rect.translated(2, 2), kShadow);
  const PageCache::Entry* entry = cache_.Find(page);
  const QSize wanted = rect.size() * devicePixelRatioF();
  if (entry != nullptr && entry->image.isNull()) {
    painter.fillRect(rect, kPlaceholder);
    painter.setPen(kPlaceholderText);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.drawText(rect.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, texts_.pageNotShown);
    if (entry->size == wanted) ++drawn;
    return;
  }
  painter.fillRect(rect, Qt::white);
  if (entry != nullptr) {
    painter.drawImage(rect, entry->image);
    if (entry->size == wanted) ++drawn;
    return;
  }
  painter.setPen(kPlaceholderText);
  painter.drawText(rect, Qt::AlignCenter, texts_.pageRendering);
}

// Requests go out after painting, so the cache lookups in this paint pick what is still missing;
// the painted signal carries how many pages were shown at full sharpness.
void PageColumnView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), kBackground);
  if (!source_ || pages_.empty()) {
    painter.setPen(Qt::white);
    painter.drawText(viewport()->rect(), Qt::AlignCenter, texts_.noDocument);
    return;
  }
  const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QRect visible(offset, viewport()->size());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  int drawn = 0;
  for (int page = FirstPageBelow(visible.top()); page < std::ssize(pages_); ++page) {
    const QRect& rect = pages_[static_cast<std::size_t>(page)];
    // Pages run top to bottom, so the first one below the view ends the loop.
    if (rect.top() > visible.bottom()) break;
    PaintPage(painter, page, rect.translated(-offset), drawn);
  }
  const QRect frame = MarkFrame();
  // QRect's right() and bottom() are inclusive, hence the -1 and +1, which keep the four bands
  // from overlapping.
  if (!frame.isEmpty() && frame.intersects(visible)) {
    // Four solid bands, so the frame is exactly where it is said to be.
    const QRect outer = frame.translated(-offset);
    const QRect inner = outer.adjusted(kMarkWidth, kMarkWidth, -kMarkWidth, -kMarkWidth);
    painter.fillRect(QRect(outer.topLeft(), QPoint(outer.right(), inner.top() - 1)), kMarkColor);
    painter.fillRect(QRect(QPoint(outer.left(), inner.bottom() + 1), outer.bottomRight()), kMarkColor);
    painter.fillRect(QRect(QPoint(outer.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())), kMarkColor);
    painter.fillRect(QRect(QPoint(inner.right() + 1, inner.top()), QPoint(outer.right(), inner.bottom())), kMarkColor);
  }
  painter.end();
  emit painted(drawn);
  RequestVisiblePages();
}

// The list is in priority order: the current page, the others in view, then kPrefetch pages after
// and before. It is sent only when it differs from the last one sent.
void PageColumnView::RequestVisiblePages() {
  if (pages_.empty()) return;
  const int top = verticalScrollBar()->value();
  const int first = FirstPageBelow(top);
  int last = first;
  while (last + 1 < std::ssize(pages_) && pages_[static_cast<std::size_t>(last + 1)].top() <= top + viewport()->height())
    ++last;
  std::vector<RenderRequest> wanted;
  auto want = [&](int page) {
    if (page < 0 || page >= std::ssize(pages_)) return;
    const QSize size = pages_[static_cast<std::size_t>(page)].size() * devicePixelRatioF();
    const PageCache::Entry* entry = cache_.Find(page);
    if (entry == nullptr || entry->size != size) wanted.push_back({page, size});
  };
  // What is in sight first, the current page before the others.
  want(current_);
  for (int page = first; page <= last; ++page)
    if (page != current_) want(page);
  for (int step = 1; step <= kPrefetch; ++step) {
    want(last + step);
    want(first - step);
  }
  // OnRendered removes each delivered request from `wanted_`, so the list built after a delivery
  // matches it and the renderer is not asked again.
  if (wanted == wanted_) return;
  wanted_ = wanted;
  renderer_->Want(wanted);
}

// Null images are stored as well, so a page that failed is shown as failed and not asked for again
// at that size.
void PageColumnView::OnRendered(int generation, int page, QSize size, const QImage& image) {
  if (generation != generation_) return;
  cache_.Put(page, {image, size});
  std::erase_if(wanted_, [&](const RenderRequest& r) { return r.page == page && r.size == size; });
  viewport()->update();
}

// Fixed zoom keeps its percent and only relays out, for centring and the scroll ranges; the fit
// modes work out a new percent through SetZoom, which keeps the top of the view in place and emits
// zoomChanged.
void PageColumnView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (zoomMode_ == ZoomMode::Fixed) {
    Relayout();
  } else {
    SetZoom(zoomMode_);
  }
}

// The viewport is repainted as a whole rather than scrolled pixel by pixel.
void PageColumnView::scrollContentsBy(int, int) {
  UpdateCurrentPage();
  viewport()->update();
}

// Page Up and Page Down move a whole page from the current one, not a screenful; GoToPage clamps
// at both ends.
void PageColumnView::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_PageUp: GoToPage(current_ - 1); return;
    case Qt::Key_PageDown: GoToPage(current_ + 1); return;
    case Qt::Key_Home: GoToPage(0); return;
    case Qt::Key_End: GoToPage(pageCount() - 1); return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      if (control) return ZoomBy(1);
      break;
    case Qt::Key_Minus:
      if (control) return ZoomBy(-1);
      break;
    default: break;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void PageColumnView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
  // Touchpads send small turns; a step of zoom is a notch of 120 in all.
  wheelAngle_ += event->angleDelta().y();
  const int steps = wheelAngle_ / 120;
  wheelAngle_ -= steps * 120;
  if (steps != 0) ZoomBy(steps);
  event->accept();
}

}  // namespace kv

/*
 * Builds a bar of page and zoom controls above a PageColumnView and keeps the two in step: each
 * control calls into the view, and the view's currentPageChanged and zoomChanged signals run
 * UpdateBar, which rewrites the controls from the view's state. DocumentDisplay calls are passed
 * on to the view, and a loaded file reaches it through ShowPages, which also refreshes the bar.
 */
#include "components/qt/qt_document_display.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kv {
namespace {

// The zoom list: the two fits, then fixed steps in percent.
constexpr int kFitWidthIndex = 0;
// Items from index 2 on are the kZoomSteps entries, each holding its percent as item data.
constexpr int kFitPageIndex = 1;

QToolButton* BarButton(QWidget* parent, Qt::ArrowType arrow, const QString& text, const QString& name) {
  auto* button = new QToolButton(parent);
  if (arrow != Qt::NoArrow) {
    button->setArrowType(arrow);
  } else {
    button->setText(text);
  }
  button->setToolTip(name);
  button->setAccessibleName(name);
  // Tab focus only, so clicking a bar button leaves keyboard focus with the pages.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

QtDocumentDisplay::QtDocumentDisplay(QWidget* parent, const DocumentDisplayTexts& texts)
    : QWidget(parent), texts_(texts), pages_(new PageColumnView(this)) {
  pages_->setTexts(texts.pages);
  previous_ = BarButton(this, Qt::UpArrow, {}, texts.previousPage);
  next_ = BarButton(this, Qt::DownArrow, {}, texts.nextPage);
  pageNumber_ = new QSpinBox(this);
  pageNumber_->setAccessibleName(texts.page);
  // The value changes only on Enter or on leaving the box, so typing 12 does not first jump to
  // page 1.
  pageNumber_->setKeyboardTracking(false);
  auto* pageLabel = new QLabel(texts.page, this);
  pageLabel->setBuddy(pageNumber_);
  pageCount_ = new QLabel(this);
  zoomOut_ = BarButton(this, Qt::NoArrow, QStringLiteral("\u2212"), texts.zoomOut);
  zoomIn_ = BarButton(this, Qt::NoArrow, QStringLiteral("+"), texts.zoomIn);
  zoomChoice_ = new QComboBox(this);
  zoomChoice_->setAccessibleName(texts.zoom);
  zoomChoice_->addItem(texts.fitWidth);
  zoomChoice_->addItem(texts.fitPage);
  for (int percent : kZoomSteps) zoomChoice_->addItem(QStringLiteral("%1 %").arg(percent), percent);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(0, 0, 0, 0);
  bar->addWidget(previous_);
  bar->addWidget(next_);
  bar->addWidget(pageLabel);
  bar->addWidget(pageNumber_);
  bar->addWidget(pageCount_);
  bar->addStretch();
  bar->addWidget(zoomOut_);
  bar->addWidget(zoomChoice_);
  bar->addWidget(zoomIn_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addLayout(bar);
  layout->addWidget(pages_, 1);
  // Focus given to the display goes to the page column, which handles the keys.
  setFocusProxy(pages_);

  connect(previous_, &QToolButton::clicked, this, [this] { pages_->GoToPage(pages_->currentPage() - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { pages_->GoToPage(pages_->currentPage() + 1); });
  // The box counts from 1 and the view from 0; a value that already names the current page, such
  // as 3 on page index 2, goes nowhere.
  connect(pageNumber_, &QSpinBox::valueChanged, this, [this](int page) {
    if (page - 1 != pages_->currentPage()) pages_->GoToPage(page - 1);
  });
  connect(zoomOut_, &QToolButton::clicked, this, [this] { pages_->ZoomBy(-1); });
  connect(zoomIn_, &QToolButton::clicked, this, [this] { pages_->ZoomBy(1); });
  connect(zoomChoice_, &QComboBox::activated, this, &QtDocumentDisplay::ChooseZoom);
  connect(pages_, &PageColumnView::currentPageChanged, this, &QtDocumentDisplay::UpdateBar);
  connect(pages_, &PageColumnView::zoomChanged, this, &QtDocumentDisplay::UpdateBar);
  UpdateBar();
}

// activated fires only on a user's choice, not when UpdateBar sets the index; index 2, for
// example, holds 25 and sets a fixed 25 %.
void QtDocumentDisplay::ChooseZoom(int index) {
  if (index == kFitWidthIndex) return pages_->SetZoom(ZoomMode::FitWidth);
  if (index == kFitPageIndex) return pages_->SetZoom(ZoomMode::FitPage);
  pages_->SetZoom(ZoomMode::Fixed, zoomChoice_->itemData(index).toInt());
}

void QtDocumentDisplay::UpdateBar() {
  const int count = pages_->pageCount();
  {
    // Blocked so that setting the range and value does not emit valueChanged and call GoToPage
    // again; with no pages the box shows 0.
    QSignalBlocker block(pageNumber_);
    pageNumber_->setRange(count > 0 ? 1 : 0, count);
    pageNumber_->setValue(count > 0 ? pages_->currentPage() + 1 : 0);
  }
  pageNumber_->setEnabled(count > 0);
  pageCount_->setText(texts_.ofCount.arg(count));
  previous_->setEnabled(count > 0 && pages_->currentPage() > 0);
  next_->setEnabled(count > 0 && pages_->currentPage() + 1 < count);
  // Disabled at the ends of the zoom range, 400 % and 25 %.
  zoomIn_->setEnabled(count > 0 && pages_->zoomPercent() < kMaxZoomPercent);
  zoomOut_->setEnabled(count > 0 && pages_->zoomPercent() > kMinZoomPercent);
  zoomChoice_->setEnabled(count > 0);

  QSignalBlocker block(zoomChoice_);
  if (pages_->zoomMode() == ZoomMode::FitWidth) {
    zoomChoice_->setCurrentIndex(kFitWidthIndex);
  } else if (pages_->zoomMode() == ZoomMode::FitPage) {
    zoomChoice_->setCurrentIndex(kFitPageIndex);
  } else {
    // Ctrl+wheel and the buttons step along the same list.
    const int percent = static_cast<int>(std::lround(pages_->zoomPercent()));
    zoomChoice_->setCurrentIndex(zoomChoice_->findData(percent));
  }
}

std::int32_t QtDocumentDisplay::LoadDocument(const std::string& path) {
  std::unique_ptr<PageSource> source = OpenPageSource(path);
  // On failure the view keeps what it showed; 1 means the file was not opened.
  if (!source) return 1;
  ShowPages(std::move(source));
  return 0;
}

void QtDocumentDisplay::ShowPages(std::shared_ptr<PageSource> source) {
  pages_->SetSource(std::move(source));
  UpdateBar();
}

void QtDocumentDisplay::CloseDocument() { ShowPages(nullptr); }

void QtDocumentDisplay::ClearFieldMark() { pages_->ClearMark(); }

void QtDocumentDisplay::MarkField(std::int32_t page, std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom, std::int32_t style) {
  // A field the engine could not place (page -1) has nothing to frame.
  if (page < 1 || page > PageCount()) return pages_->ClearMark();
  // The page stays counted from 1, as FieldMark takes it.
  pages_->SetMark(FieldMark{page, {left, top, right, bottom}});
}

void QtDocumentDisplay::Start(std::int32_t mode) { pages_->SetZoom(ZoomMode::FitWidth); }

void QtDocumentDisplay::Refresh(std::int16_t flags) { pages_->viewport()->update(); }

}  // namespace kv

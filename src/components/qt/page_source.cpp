#include "components/qt/page_source.h"

#include <QFile>
#include <poppler-qt6.h>

#include <cstring>

#include "base/bytes.h"
#include "base/input_file.h"
#include "components/tiff_page_image.h"

namespace kv {
namespace {

constexpr double kScreenDpi = 96.0;

class PdfPages : public PageSource {
 public:
  explicit PdfPages(std::unique_ptr<Poppler::Document> document) : document_(std::move(document)) {
    document_->setRenderHint(Poppler::Document::Antialiasing);
    document_->setRenderHint(Poppler::Document::TextAntialiasing);
    const int pages = document_->numPages();
    sizes_.reserve(static_cast<std::size_t>(pages));
    for (int i = 0; i < pages; ++i) {
      std::unique_ptr<Poppler::Page> page = document_->page(i);
      // A page poppler cannot read keeps a place of the usual size.
      QSizeF size = page ? page->pageSizeF() : QSizeF();
      if (!(size.width() > 0 && size.height() > 0)) size = QSizeF(595, 842);
      sizes_.push_back(size);
      scales_.push_back(kScreenDpi / 72.0);
    }
  }

  QImage Render(int index, QSize pixelSize) override {
    std::unique_ptr<Poppler::Page> page = document_->page(index);
    if (!page) return {};
    const QSizeF points = pageSize(index);
    const double xDpi = 72.0 * pixelSize.width() / points.width();
    const double yDpi = 72.0 * pixelSize.height() / points.height();
    QImage image = page->renderToImage(xDpi, yDpi);
    return image;
  }

 private:
  std::unique_ptr<Poppler::Document> document_;
};

class TiffPages : public PageSource {
 public:
  TiffPages(Bytes bytes, const std::vector<TiffPageSize>& sizes) : bytes_(std::move(bytes)) {
    for (const TiffPageSize& s : sizes) {
      // A page without a usable size keeps a small place for its placeholder.
      bool usable = s.width > 0 && s.height > 0;
      sizes_.emplace_back(usable ? s.width : 600, usable ? s.height : 800);
      // Shown at its printed size when it says its resolution, else pixel for pixel.
      scales_.push_back(s.xDpi > 0 ? kScreenDpi / s.xDpi : 1.0);
    }
  }

  QImage Render(int index, QSize pixelSize) override {
    std::optional<TiffPageImage> page = DecodeTiffPage(bytes_, static_cast<std::uint32_t>(index + 1));
    if (!page) return {};
    QImage image(page->rgba.data(), static_cast<int>(page->width), static_cast<int>(page->height),
                 static_cast<qsizetype>(page->width) * 4, QImage::Format_RGBA8888);
    // scaled() copies, so the decoded pixels may go.
    return image.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }

 private:
  Bytes bytes_;
};

bool IsLittleEndianTiff(const std::string& path) {
  std::optional<Bytes> magic = ReadRegularFileStart(path, 4);
  return magic && magic->size() == 4 && std::memcmp(magic->data(), "II*\0", 4) == 0;
}

// Poppler tells every syntax problem of a damaged file on standard error;
// the view shows a placeholder instead.
void QuietPoppler() {
  static const bool quiet = [] {
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    return true;
  }();
  (void)quiet;
}

}  // namespace

std::unique_ptr<PageSource> OpenPageSource(const std::string& path) {
  QuietPoppler();
  // A TIFF first: a TIFF may carry a whole PDF inside, which is not what it shows.
  if (IsLittleEndianTiff(path)) {
    Bytes bytes = ReadRegularFile(path).value_or(Bytes{});
    std::optional<std::vector<TiffPageSize>> sizes = TiffPageSizes(bytes);
    if (!sizes || sizes->empty()) return nullptr;
    return std::make_unique<TiffPages>(std::move(bytes), *sizes);
  }
  std::unique_ptr<Poppler::Document> document = Poppler::Document::load(QFile::decodeName(path.c_str()));
  if (!document || document->isLocked() || document->numPages() < 1) return nullptr;
  return std::make_unique<PdfPages>(std::move(document));
}

}  // namespace kv

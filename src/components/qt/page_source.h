#pragma once
// The pages of one displayed document: how big each page is and how it
// looks. A PDF is read by poppler, a TIFF by libtiff. Opening reads what the
// layout needs (the page count and sizes) and nothing more; pages are
// drawn one at a time when the view asks for them.
#include <QImage>
#include <QSizeF>

#include <memory>
#include <string>
#include <vector>

namespace kv {

class PageSource {
 public:
  virtual ~PageSource() = default;

  int pageCount() const { return static_cast<int>(sizes_.size()); }
  // Page `index` (from 0) as displayed (turned as the document says), in
  // document units: points for a PDF, pixels for a TIFF. A field mark is
  // given in the same units.
  QSizeF pageSize(int index) const { return sizes_.at(static_cast<std::size_t>(index)); }
  // Screen pixels per document unit at 100 %: 96 dpi.
  double pixelsPerUnit(int index) const { return scales_.at(static_cast<std::size_t>(index)); }

  // Page `index` drawn `pixelSize` big; a null image when the library cannot
  // draw it. One thread at a time.
  virtual QImage Render(int index, QSize pixelSize) = 0;

 protected:
  std::vector<QSizeF> sizes_;
  std::vector<double> scales_;
};

// Nothing when the file is neither a PDF that poppler opens nor a TIFF
// (little-endian) with at least one page.
std::unique_ptr<PageSource> OpenPageSource(const std::string& path);

}  // namespace kv

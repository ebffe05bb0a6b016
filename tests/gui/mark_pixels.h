#pragma once
// Finds in a picture of the document view where the field mark was drawn
// and where the page shows the field's own outline, so a test can see that
// the one encloses the other on the screen, whatever the arithmetic said;
// and counts the ink of drawn signatures in a screenshot.
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace kv::test {

// The solid red of the mark.
inline bool IsMarkPixel(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }

// A grey or black pixel that is not paper: the field outline (and text).
inline bool IsInkPixel(QRgb p) {
  const int r = qRed(p), g = qGreen(p), b = qBlue(p);
  return std::abs(r - g) <= 10 && std::abs(g - b) <= 10 && std::max({r, g, b}) < 230;
}

// The box around every pixel of `area` that passes `test`.
template <typename Test>
QRect BoxOf(const QImage& image, const QRect& area, Test test) {
  QRect box;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (test(image.pixel(x, y))) box = box.united(QRect(x, y, 1, 1));
  return box;
}

// Pixels of `area` dark enough to be ink.
inline int DarkPixels(const QImage& image, const QRect& area) {
  int count = 0;
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x) count += qGray(image.pixel(x, y)) < 100;
  return count;
}

inline QRect MarkBox(const QImage& image, const QRect& area) { return BoxOf(image, area, IsMarkPixel); }

// The box around the long straight ink lines in `area` (runs of at least
// `minRun` pixels across or down): a drawn rectangle, not text.
inline QRect OutlineBox(const QImage& image, const QRect& area, int minRun = 40) {
  const QRect inside = area.intersected(image.rect());
  QRect box;
  // One line of pixels from `start`, `length` steps of `step`.
  auto scan = [&](QPoint start, QPoint step, int length) {
    int run = 0;
    for (int i = 0; i <= length; ++i) {
      const QPoint p = start + step * i;
      if (i < length && IsInkPixel(image.pixel(p))) {
        ++run;
        continue;
      }
      if (run >= minRun) box = box.united(QRect(start + step * (i - run), start + step * (i - 1)));
      run = 0;
    }
  };
  for (int y = inside.top(); y <= inside.bottom(); ++y) scan(QPoint(inside.left(), y), QPoint(1, 0), inside.width());
  for (int x = inside.left(); x <= inside.right(); ++x) scan(QPoint(x, inside.top()), QPoint(0, 1), inside.height());
  return box;
}

}  // namespace kv::test

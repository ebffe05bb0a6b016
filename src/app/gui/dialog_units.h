#pragma once
// Dialog units: the window templates measure in quarters of the dialog
// font's average character width and eighths of its height.
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QtMath>

namespace kv::gui {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    charWidth_ = metrics.averageCharWidth();
    charHeight_ = metrics.height();
  }
  int X(int units) const { return qRound(units * charWidth_ / 4.0); }
  int Y(int units) const { return qRound(units * charHeight_ / 8.0); }
  QSize Size(int width, int height) const { return {X(width), Y(height)}; }
  QRect Rect(int x, int y, int width, int height) const {
    // Both edges convert, as a template's rectangle does.
    return QRect(QPoint(X(x), Y(y)), QPoint(X(x + width) - 1, Y(y + height) - 1));
  }

 private:
  int charWidth_ = 0;
  int charHeight_ = 0;
};

}  // namespace kv::gui

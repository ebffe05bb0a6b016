/*
 * Writes the plots of the graph window into a PNG, SVG or PDF file chosen by the path's extension,
 * and asks the user for that path. Bounds unites the plots' rectangles, and DrawPlots whitens that
 * area and lets each plot draw itself on a Canvas. For PNG and PDF, PaintPlots wraps the Qt paint
 * device in a QPainterCanvas that is shifted so the area's corner lands at the device origin. For
 * SVG, the plots are drawn straight into an SvgCanvas that covers the same area in window
 * coordinates. The save dialog keeps its default suffix matched to the chosen filter.
 */
#include "graphs/qt/graph_image_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <QStringList>

#include "canvas/qt/qpainter_canvas.h"
#include "canvas/svg_canvas.h"
#include "graphs/cgraph.h"

namespace kv {
namespace {

constexpr Colour kWhite{255, 255, 255};
constexpr int kScreenDpi = 96;

// Starts from a null rectangle and ORs in each plot's window rectangle, so an empty plot list
// yields an empty rectangle, which SaveGraphPicture rejects.
QRect Bounds(std::span<CGraph* const> plots) {
  QRect bounds;
  for (const CGraph* plot : plots) bounds |= QRect(plot->left(), plot->top(), plot->width(), plot->height());
  return bounds;
}

void DrawPlots(std::span<CGraph* const> plots, Canvas& canvas, const QRect& bounds) {
  // The rectangle is given as left, top, right, bottom: a plot at (10,20) sized 300×200 gives
  // {10,20,310,220}. Filling the whole union makes any gap between the upper and lower plot come
  // out white.
  canvas.FillRect({static_cast<double>(bounds.left()), static_cast<double>(bounds.top()),
                   static_cast<double>(bounds.left() + bounds.width()),
                   static_cast<double>(bounds.top() + bounds.height())},
                  kWhite);
  for (CGraph* plot : plots) plot->Draw(canvas);
}

bool PaintPlots(std::span<CGraph* const> plots, QPaintDevice& device, const QRect& bounds) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // Maps the union's corner to the device origin: for bounds starting at (10,20), that point
  // becomes pixel (0,0) of an image sized bounds.size().
  painter.translate(-bounds.topLeft());
  {
    // The canvas lives in its own scope so that it is gone before painter.end() closes the device.
    QPainterCanvas canvas(painter);
    DrawPlots(plots, canvas, bounds);
  }
  // For a PDF, a false return from end() means the writer failed, and that is reported as the save
  // result.
  return painter.end();
}

}  // namespace

bool SaveGraphPicture(std::span<CGraph* const> plots, const QString& path) {
  const QRect bounds = Bounds(plots);
  if (bounds.isEmpty()) return false;
  // Compared in lower case, so "Graph.PNG" also counts as PNG.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("svg")) {
    SvgCanvas canvas(CanvasRect{static_cast<double>(bounds.left()), static_cast<double>(bounds.top()),
                                static_cast<double>(bounds.left() + bounds.width()),
                                static_cast<double>(bounds.top() + bounds.height())});
    DrawPlots(plots, canvas, bounds);
    return canvas.Save(path.toStdString());
  }
  if (suffix == QLatin1String("png")) {
    // No alpha channel is needed because DrawPlots paints every pixel of the bounds.
    QImage image(bounds.size(), QImage::Format_RGB32);
    // 96 dpi divided by 0.0254 m per inch gives about 3780 dots per metre, so viewers show the
    // picture at its on-screen size.
    image.setDotsPerMeterX(qRound(kScreenDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kScreenDpi / 0.0254));
    return PaintPlots(plots, image, bounds) && image.save(path, "PNG");
  }
  if (suffix == QLatin1String("pdf")) {
    QPdfWriter writer(path);
    writer.setResolution(kScreenDpi);
    // At 72 points per inch, a 660-pixel-wide area at 96 dpi gives 495 pt. With zero margins and a
    // resolution of 96, one painter unit is one screen pixel and the page holds exactly the plots.
    writer.setPageSize(QPageSize(QSizeF(bounds.width() * 72.0 / kScreenDpi, bounds.height() * 72.0 / kScreenDpi),
                                 QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    return PaintPlots(plots, writer, bounds);
  }
  // Any other extension, .csv included, is not a picture here.
  return false;
}

std::optional<QString> AskGraphFilePath(QWidget* parent, Language language) {
  const bool german = language == Language::German;
  // The filters and the suffixes correspond by index; both lists must keep the same order.
  const QStringList filters = {
      german ? QStringLiteral("PNG-Bild (*.png)") : QStringLiteral("PNG image (*.png)"),
      german ? QStringLiteral("SVG-Bild (*.svg)") : QStringLiteral("SVG image (*.svg)"),
      german ? QStringLiteral("PDF-Dokument (*.pdf)") : QStringLiteral("PDF document (*.pdf)"),
      german ? QStringLiteral("Messreihe als CSV (*.csv)") : QStringLiteral("Series as CSV (*.csv)"),
  };
  const QStringList suffixes = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf"),
                                QStringLiteral("csv")};
  QFileDialog dialog(parent, german ? QStringLiteral("Grafik speichern") : QStringLiteral("Save graph"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffixes.front());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    // indexOf gives -1 for an unknown filter, and value() then falls back to "png".
    dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter), suffixes.front()));
  });
  // Cancel, or an accepted dialog with no file, yields nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace kv

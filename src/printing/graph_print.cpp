/*
 * Prints the graph on one page: the job's body runs one CMainPage, which stretches the plot over
 * the printable area in the print font, draws it through the job's painter and then puts back the
 * plot's geometry and screen font.
 */
#include "printing/graph_print.h"

#include "canvas/qt/qpainter_canvas.h"
#include "graphs/cgraph.h"

namespace kv {

void MyPrintJob::PrintBody() {
  CMainPage page(this, plot_);
  page.Print();
}

int CMainPage::Print() {
  PreparePrint();
  PrepareLayout();
  LayoutColumns();
  if (plot_ == nullptr) return 0;
  StartPage();
  const int left = plot_->left(), top = plot_->top(), width = plot_->width(), height = plot_->height();
  const QRect& area = job->drawRect;
  plot_->SetGeometry(area.left(), area.top(), area.width(), area.height());
  plot_->SetFont(kFontFace, kPrintPoints);
  if (QPainter* painter = job->dc()) {
    QPainterCanvas canvas(*painter);
    plot_->DrawOn(canvas);
  }
  plot_->SetFont(kFontFace, kScreenPoints);
  plot_->SetGeometry(left, top, width, height);
  EndPage();
  return 1;
}

}  // namespace kv

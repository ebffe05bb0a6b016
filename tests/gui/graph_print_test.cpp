/*
 * Tests printing the graph window's upper plot. Each test builds a window or a bare job, lets
 * ScriptedPrintDialogs answer the print and file dialogs, runs the job and checks its result code.
 * StateOf snapshots the plot before and after each job, so printing must leave the on-screen plot
 * as it was. ApplicationPrinter is reset at the start of each test because a confirmed dialog's
 * printer carries over to the next job. The written PDF is inspected with the external pdfinfo,
 * pdftotext and pdftoppm tools.
 */
#include "printing/graph_print.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "graph_fixture.h"
#include "graphs/qt/graph_dialog.h"
#include "support/raster_image.h"
#include "support/test_files.h"

namespace kv {
namespace {

using test::FakeGraphOwner;
using test::Quote;
using test::ScriptedPrintDialogs;
using test::TempDir;
using test::WaveRecord;

// The single graph window with a signature and the velocity over time.
std::unique_ptr<CGraphDlg> VelocityWindow(FakeGraphOwner& owner) {
  auto window = std::make_unique<CGraphDlg>(&owner, GraphWindowMode::Document, Language::English);
  window->name1 = "Signatur 1";
  // WaveRecord(2000) puts the last point at 2000 ms, a number the PDF text check later expects to
  // find.
  window->SetSignature1(WaveRecord(2000));
  window->ReloadGraphs();
  window->ShowGraph(kVelocityOverTime);
  window->resize(800, 500);
  return window;
}

// Everything ExpectSame compares about a plot: its position and size, its font metrics and both
// axis maxima.
struct PlotState {
  int left, top, width, height;
  FontMetrics metrics;
  double xMax, yMax;
};
PlotState StateOf(const CGraph& plot) {
  return {plot.left(), plot.top(), plot.width(), plot.height(), plot.charMetrics(), plot.xMax(), plot.yMax()};
}
// Each field is compared with EXPECT rather than ASSERT, so every field that differs is reported,
// not only the first.
void ExpectSame(const PlotState& a, const PlotState& b) {
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.metrics.height, b.metrics.height);
  EXPECT_EQ(a.metrics.averageCharWidth, b.metrics.averageCharWidth);
  EXPECT_EQ(a.xMax, b.xMax);
  EXPECT_EQ(a.yMax, b.yMax);
}

TEST(GraphPrinting, CancellingADialogPrintsNothingAndLeavesThePlotAsItWas) {
  // Resets the shared printer so copies or an output file confirmed in an earlier test do not leak
  // in.
  ApplicationPrinter() = {};
  FakeGraphOwner owner;
  auto window = VelocityWindow(owner);
  TempDir dir;
  struct Case {
    const char* name;
    bool acceptDialog;
    std::optional<QString> fileAnswer;
    int result;
  };
  // Each case fails at a different step: the print dialog itself, then the file dialog (asked
  // because fileInDialog is empty), then the document start, which fails because "missing/folder"
  // does not exist under the temporary directory.
  const Case cases[] = {
      {"print dialog cancelled", false, QString::fromStdString(dir / "never.pdf"), GPrintJob::kDialogCancelled},
      {"file dialog cancelled", true, std::nullopt, GPrintJob::kFileCancelled},
      {"document does not start", true, QString::fromStdString(dir / "missing/folder/x.pdf"), GPrintJob::kFailed},
  };
  for (const Case& c : cases) {
    // A fresh script for each case keeps dialogRuns to this case alone; exactly one print dialog
    // is expected even when the job fails later.
    ScriptedPrintDialogs dialogs;
    dialogs.acceptDialog = c.acceptDialog;
    dialogs.fileAnswer = c.fileAnswer;
    window->SetPrintDialogs(&dialogs);
    PlotState before = StateOf(window->upperPlot());
    EXPECT_EQ(window->PrintUpperPlot(), c.result) << c.name;
    EXPECT_EQ(dialogs.dialogRuns, 1) << c.name;
    // Even a failed job must leave the plot's geometry and scale as they were captured before it.
    ExpectSame(StateOf(window->upperPlot()), before);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "never.pdf"));
  // No case may leave any file, not even a partial one, in the temporary folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  // The button runs the same job.
  ScriptedPrintDialogs cancelling;
  cancelling.acceptDialog = false;
  window->SetPrintDialogs(&cancelling);
  // The kPrint control is cast to a push button and clicked; the cancelling script must see
  // exactly one dialog run from it.
  QTest::mouseClick(qobject_cast<QPushButton*>(window->Control(CGraphDlg::kPrint)), Qt::LeftButton);
  EXPECT_EQ(cancelling.dialogRuns, 1);
}

TEST(GraphPrinting, PrintToFileWritesTheGraphOnOnePage) {
  ApplicationPrinter() = {};
  FakeGraphOwner owner;
  auto window = VelocityWindow(owner);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  TempDir dir;
  const std::string pdf = dir / "velocity.pdf";
  ScriptedPrintDialogs dialogs;
  dialogs.fileAnswer = QString::fromStdString(pdf);  // print-to-file chosen without a name: the file dialog asks
  dialogs.copies = 3;
  PlotState before = StateOf(window->upperPlot());
  // The job is built directly rather than through PrintUpperPlot, so that its drawRect and printer
  // settings can be read afterwards.
  MyPrintJob job(&window->upperPlot(), window.get(), &dialogs);
  ASSERT_EQ(job.Print(), GPrintJob::kPrinted);
  EXPECT_EQ(dialogs.fileRuns, 1);
  ExpectSame(StateOf(window->upperPlot()), before);
  // The application's printer asks for one copy again.
  EXPECT_EQ(ApplicationPrinter().copies, 1);
  // The PDF has a single page while the counter stands at 2, one past the page that was printed.
  EXPECT_EQ(job.printInfo()->pageCounter, 2);

  std::string info;
  ASSERT_EQ(test::Run("pdfinfo " + Quote(pdf), &info), 0);
  // pdfinfo pads its field names into a column, hence the run of spaces after "Pages:".
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  std::string text;
  ASSERT_EQ(test::Run("pdftotext -layout " + Quote(pdf) + " -", &text), 0);
  // The expected strings include the window's name, German axis titles (one broken as "Geschwin-")
  // and 2000, the record's duration in ms.
  for (const char* expected : {"Signatur 1", "Geschwindigkeit", "Zeit(t) in msec", "Geschwin-", "2000"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

  // The plot area on the page: the printable area's offset, then the margins
  // of the 80-point font as the screen measures it.
  constexpr int kDpi = 50;
  ASSERT_EQ(test::Run("pdftoppm -r " + std::to_string(kDpi) + " -aaVector no " + Quote(pdf) + " " + Quote(dir / "page")), 0);
  auto page = test::ReadPpm(dir / "page-1.ppm");
  ASSERT_TRUE(page);
  // paintRectPixels(600) gives the printable area's top-left in 600 dpi pixels, and scale maps
  // those to the 50 dpi raster; for example, an offset of 600 becomes 50.
  const QPoint offset = job.printerSettings().pageLayout().paintRectPixels(600).topLeft();
  ScreenFont font = WidgetPlotParent(*window).ResolveFont({"Comic Sans MS", 80});
  const int cw = font.metrics.averageCharWidth, ch = font.metrics.height;
  const QRect area = job.drawRect;
  const double scale = kDpi / 600.0;
  // The plot box lies 13 character widths in from drawRect's left, one from its right and three
  // lines from its top and bottom. Right and bottom get +1 to cover the truncation of the scaled
  // value.
  const int left = static_cast<int>((offset.x() + area.left() + 13 * cw) * scale);
  const int right = static_cast<int>((offset.x() + area.left() + area.width() - cw) * scale) + 1;
  const int top = static_cast<int>((offset.y() + area.top() + 3 * ch) * scale);
  const int bottom = static_cast<int>((offset.y() + area.top() + area.height() - 3 * ch) * scale) + 1;
  int redInside = 0, redOutside = 0;
  for (int y = 0; y < page->height; ++y) {
    for (int x = 0; x < page->width; ++x) {
      const std::uint8_t* p = page->At(x, y);
      // A pixel counts as red when its first channel is above 180 and both others are below 90;
      // with -aaVector no, edges are not smoothed into mixed shades outside the box.
      if (!(p[0] > 180 && p[1] < 90 && p[2] < 90)) continue;
      bool inside = x >= left && x <= right && y >= top && y <= bottom;
      (inside ? redInside : redOutside)++;
    }
  }
  EXPECT_GT(redInside, 20);  // the pen-lift markers of the curve
  EXPECT_EQ(redOutside, 0);
  // Beyond the red markers, the box minus a two-pixel border must hold more than 200 of what InkIn
  // counts.
  EXPECT_GT(page->InkIn(left + 2, top + 2, right - 2, bottom - 2), 200);
}

TEST(GraphPrinting, PageRangeAndUnitsFollowTheJob) {
  ApplicationPrinter() = {};
  // A job whose page range is empty, with minPage 1 above maxPage 0, and whose body prints a
  // CMainPage without a plot.
  struct EmptyRangeJob : GPrintJob {
    using GPrintJob::GPrintJob;
    int PreparePrintDialog() override {
      printInfo()->pages.minPage = 1;
      printInfo()->pages.maxPage = 0;
      // The base preparation runs after the empty range has been set; even so, the dialog must be
      // shown pages 1 to 1, as the checks on shownPages require.
      return GPrintJob::PreparePrintDialog();
    }
    void PrintBody() override {
      CMainPage page(this, nullptr);
      pagePrinted = page.Print();
    }
    int pagePrinted = -1;
  };
  TempDir dir;
  ScriptedPrintDialogs dialogs;
  dialogs.fileInDialog = QString::fromStdString(dir / "empty.pdf");  // named in the print dialog: no file dialog
  dialogs.copies = 3;
  EmptyRangeJob job(nullptr, &dialogs);
  EXPECT_EQ(job.Print(), GPrintJob::kPrinted);
  EXPECT_EQ(dialogs.shownPages.fromPage, 1);
  EXPECT_EQ(dialogs.shownPages.toPage, 1);
  EXPECT_EQ(dialogs.fileRuns, 0);
  EXPECT_EQ(job.pagePrinted, 0);  // no plot, no page
  // outputFile keeps the name that was given in the print dialog.
  EXPECT_EQ(job.outputFile.toStdString(), dir / "empty.pdf");

  // The next job starts from the printer the last dialog confirmed.
  ScriptedPrintDialogs again;
  // Not printing to file and cancelled, so only what the printer offered counts; copiesOffered is
  // read before the dialog answers.
  again.printToFile = false;
  again.acceptDialog = false;
  EmptyRangeJob second(nullptr, &again);
  EXPECT_EQ(second.Print(), GPrintJob::kDialogCancelled);
  EXPECT_EQ(again.copiesOffered, 1);  // the 3 copies of the last job were reset
}

}  // namespace
}  // namespace kv

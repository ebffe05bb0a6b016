#pragma once
// Signatures, an owner and print dialogs for the graph window tests.
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include <QPrinter>

#include "biometric/record_fixture.h"
#include "graphs/qt/graph_dialog_owner.h"
#include "printing/print_dialogs.h"

namespace kv::test {

// A record of `strokes` strokes, each `perStroke` points 20 ms apart along a
// wave, with `step` pad units between neighbours; the last point lies at
// `durationMs`. hwType as given.
inline Bytes WaveRecord(std::uint32_t durationMs, int strokes = 3, int perStroke = 30, int step = 6,
                        std::int16_t hwType = 11) {
  std::vector<testing::RawPoint> points;
  const int total = strokes * perStroke;
  for (int i = 0; i < total; ++i) {
    bool strokeStart = i % perStroke == 0;
    std::int32_t x = 100 + i * step;
    std::int32_t y = 300 + static_cast<std::int32_t>(80 * std::sin(i * 0.3));
    std::int32_t p = strokeStart ? 0 : 200 + (i * 37) % 600;
    auto t = static_cast<std::uint32_t>(static_cast<std::uint64_t>(durationMs) * i / (total - 1));
    points.push_back({x, y, p, t});
  }
  testing::RecordLayout layout;
  layout.format = 10;
  layout.hwType = hwType;
  layout.pointCount = static_cast<std::int16_t>(points.size());
  return testing::MakeRecord(layout, testing::PointStream(10, points));
}

class FakeGraphOwner : public GraphDialogOwner {
 public:
  void SetGraphButtonEnabled(int buttonId, bool enabled) override { buttons[buttonId] = enabled; }
  void GraphDialogClosed(GraphWindowMode mode) override { closed.push_back(mode); }
  std::map<int, bool> buttons;
  std::vector<GraphWindowMode> closed;
};

class ScriptedPrintDialogs : public PrintDialogs {
 public:
  bool RunPrintDialog(QPrinter& printer, PageRange& pages, QWidget*) override {
    ++dialogRuns;
    shownPages = pages;
    copiesOffered = printer.copyCount();
    if (!acceptDialog) return false;
    if (printToFile) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(fileInDialog);
    }
    printer.setCopyCount(copies);
    return true;
  }
  std::optional<QString> AskOutputFile(const QString&, QWidget*) override {
    ++fileRuns;
    return fileAnswer;
  }

  bool acceptDialog = true;
  bool printToFile = true;
  QString fileInDialog;               // empty: the file dialog is asked
  std::optional<QString> fileAnswer;  // nothing: the file dialog is cancelled
  int copies = 1;
  int dialogRuns = 0, fileRuns = 0, copiesOffered = 0;
  PageRange shownPages;
};

}  // namespace kv::test

#pragma once
// Printing the graph window's plot on one page that the printable area fills.
#include "printing/gprint_job.h"
#include "printing/gprint_unit.h"

namespace kv {

class CGraph;

class MyPrintJob : public GPrintJob {
 public:
  MyPrintJob(CGraph* plot, QWidget* parent = nullptr, PrintDialogs* dialogs = nullptr)
      : GPrintJob(parent, dialogs), plot_(plot) {}
  void PrintBody() override;

 private:
  CGraph* plot_;
};

class CMainPage : public GPrintUnit {
 public:
  CMainPage(GPrintJob* job, CGraph* plot) : GPrintUnit(job), plot_(plot) {}
  // 1 with the page printed, 0 without a plot.
  int Print() override;

  // The font of the printed plot. Its size is measured on the screen, so a
  // printer of about 600 dpi shows it at a readable size.
  static constexpr const char* kFontFace = "Comic Sans MS";
  static constexpr int kPrintPoints = 80;
  static constexpr int kScreenPoints = 8;

 private:
  CGraph* plot_;
};

}  // namespace kv

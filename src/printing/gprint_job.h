#pragma once
// A print job: the dialog with the user, the printer and the document, with
// one overridable body that makes its pages through print units. Print()
// returns 0 printed (or written to the file), 1 print dialog cancelled,
// 2 no printer or the document did not start, 3 file dialog cancelled.
#include <QMargins>
#include <QPainter>
#include <QPoint>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <memory>

#include "printing/print_dialogs.h"

class QWidget;

namespace kv {

// What the print dialog is run with, and the page bookkeeping of the document.
struct GPrintInfo {
  PrintDialogs* printDialog = nullptr;
  PageRange pages;
  int currentPage = 1;
  QRect drawRect;       // in logical units
  int pageCounter = 1;  // raised with every finished page
};

// The application's remembered printer: every job starts from it, and a job
// whose dialog was confirmed leaves its choice there for the next one.
struct RememberedPrinter {
  bool known = false;
  QString printerName;
  QPrinter::OutputFormat outputFormat = QPrinter::NativeFormat;
  QString outputFileName;
  int copies = 1;
  QPageLayout pageLayout;
  QPrinter::ColorMode colorMode = QPrinter::Color;
  QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
};
RememberedPrinter& ApplicationPrinter();

struct DocInfo {
  int size = 20;
  QString documentName;
  QString outputFile;
};

class GPrintJob {
 public:
  enum Result { kPrinted = 0, kDialogCancelled = 1, kFailed = 2, kFileCancelled = 3 };
  static constexpr int kPageOpen = 2;  // in `flags`

  // `dialogs` null: the standard Qt dialogs.
  explicit GPrintJob(QWidget* parent = nullptr, PrintDialogs* dialogs = nullptr);
  virtual ~GPrintJob();
  GPrintJob(const GPrintJob&) = delete;
  GPrintJob& operator=(const GPrintJob&) = delete;

  int Print();

  virtual PrintDialogs* GetPrintDialog();
  virtual int PreparePrintDialog();
  virtual int RunPrintDialog();
  virtual int GetOutputFile();
  virtual QPrinter* CreatePrinterDC();
  virtual void OnBeforeDocument() {}
  virtual void ResetCopies(int flag);
  virtual int StartDocument(const DocInfo& info);
  virtual void EndDocument(int abort);
  virtual void MarkPrinting();
  virtual void ComputePageRects();
  virtual int GetMargins(QMargins& margins);
  virtual void FillDocInfo(DocInfo& info);
  virtual void PrintBody() = 0;

  // For the units: the page protocol on the printer, and what they draw on.
  void StartPrinterPage();
  void EndPrinterPage();
  QPainter* dc() { return dc_.get(); }
  GPrintInfo* printInfo() { return info_.get(); }
  QPrinter& printerSettings() { return printer_; }

  QRect drawRect;   // printable area, device units
  QRect pageRect;   // whole printable page, device units
  QPoint currentPosition;
  int flags = 0;
  QString outputFile;
  bool printing = false;

 private:
  bool PrinterReady() const;

  QWidget* parent_;
  PrintDialogs* dialogs_;
  QPrinter printer_{QPrinter::HighResolution};
  std::unique_ptr<GPrintInfo> info_;
  std::unique_ptr<QPainter> dc_;
  int pagesStarted_ = 0;
};

}  // namespace kv

/*
 * Runs one print job through a fixed order of steps. It restores the remembered printer settings
 * and runs the print dialog. It then settles the PDF file name, prepares a QPainter for the
 * QPrinter and computes the page rectangles. Finally it begins the document, prints the body and
 * ends it. Steps report small integer codes that Print turns into its results. The remembered
 * settings are one function-static object that every job shares, so each dialog opens with the
 * previous accepted choice.
 */
#include "printing/gprint_job.h"

namespace kv {
namespace {

// The page and its fonts are laid out for a 600 dpi device, like an office
// laser printer; a PDF is written at that resolution too.
constexpr int kFileResolution = 600;

void ApplyRemembered(QPrinter& printer) {
  const RememberedPrinter& remembered = ApplicationPrinter();
  // Before any dialog has been accepted, the printer keeps Qt's defaults.
  if (!remembered.known) return;
  if (remembered.outputFormat == QPrinter::PdfFormat) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(remembered.outputFileName);
  } else if (!remembered.printerName.isEmpty()) {
    // An empty remembered name leaves the system's default printer selected.
    printer.setPrinterName(remembered.printerName);
  }
  printer.setCopyCount(remembered.copies);
  printer.setPageLayout(remembered.pageLayout);
  printer.setColorMode(remembered.colorMode);
  printer.setDuplex(remembered.duplex);
}

// Only a successful RunPrintDialog calls this, so a cancelled dialog changes nothing.
void Remember(const QPrinter& printer) {
  RememberedPrinter& remembered = ApplicationPrinter();
  remembered.known = true;
  remembered.printerName = printer.printerName();
  remembered.outputFormat = printer.outputFormat();
  remembered.outputFileName = printer.outputFileName();
  remembered.copies = printer.copyCount();
  remembered.pageLayout = printer.pageLayout();
  remembered.colorMode = printer.colorMode();
  remembered.duplex = printer.duplex();
}

}  // namespace

RememberedPrinter& ApplicationPrinter() {
  static RememberedPrinter printer;
  return printer;
}

GPrintJob::GPrintJob(QWidget* parent, PrintDialogs* dialogs)
    : parent_(parent), dialogs_(dialogs != nullptr ? dialogs : &StandardPrintDialogs()) {}

GPrintJob::~GPrintJob() {
  // An active painter is ended if the job is destroyed in the middle of a document.
  if (dc_ && dc_->isActive()) dc_->end();
}

int GPrintJob::Print() {
  // A fresh info object on each Print resets the page range and rectangles.
  info_ = std::make_unique<GPrintInfo>();
  info_->printDialog = dialogs_;
  ApplyRemembered(printer_);
  if (GetPrintDialog() != nullptr) {
    if (!PreparePrintDialog()) return kFailed;
    // RunPrintDialog returns 2 for a rejected dialog.
    if (RunPrintDialog() != 1) return kDialogCancelled;
  }
  if (!GetOutputFile()) return kFileCancelled;
  if (CreatePrinterDC() == nullptr || !PrinterReady()) return kFailed;
  MarkPrinting();
  ComputePageRects();
  DocInfo docInfo;
  FillDocInfo(docInfo);
  OnBeforeDocument();
  if (!StartDocument(docInfo)) return kFailed;
  PrintBody();
  EndDocument(0);
  // The copy count drops back to 1 after a completed job, here and in the remembered settings, so
  // the next job prints one copy unless the user asks again.
  ResetCopies(0);
  return kPrinted;
}

PrintDialogs* GPrintJob::GetPrintDialog() { return info_ ? info_->printDialog : nullptr; }

int GPrintJob::PreparePrintDialog() {
  PageRange& pages = info_->pages;
  // For example, min 1 and max 0 become 1 and 1, so the dialog offers pages 1 to 1.
  if (pages.maxPage < pages.minPage) pages.maxPage = pages.minPage;
  pages.fromPage = pages.minPage;
  pages.toPage = pages.maxPage;
  return 1;
}

int GPrintJob::RunPrintDialog() {
  if (!GetPrintDialog()->RunPrintDialog(printer_, info_->pages, parent_)) return 2;
  Remember(printer_);
  return 1;
}

int GPrintJob::GetOutputFile() {
  // A physical printer needs no file name.
  if (printer_.outputFormat() != QPrinter::PdfFormat) return 1;
  // Qt's print dialog names the file itself; ask only where it did not.
  if (!printer_.outputFileName().isEmpty()) {
    outputFile = printer_.outputFileName();
    return 1;
  }
  // Offers "print.pdf" as the name; Cancel yields 0, which Print reports as kFileCancelled.
  std::optional<QString> path = dialogs_->AskOutputFile(QStringLiteral("print.pdf"), parent_);
  if (!path) return 0;
  outputFile = *path;
  return 1;
}

QPrinter* GPrintJob::CreatePrinterDC() {
  // Only PDF output is forced to 600 dpi; a printer keeps its own resolution.
  if (printer_.outputFormat() == QPrinter::PdfFormat) printer_.setResolution(kFileResolution);
  // The painter is created here but begins on the printer only in StartDocument.
  dc_ = std::make_unique<QPainter>();
  return &printer_;
}

bool GPrintJob::PrinterReady() const {
  if (!dc_ || !printer_.isValid()) return false;
  // A PDF job is ready only with a file name, and a printer job only with a printer name.
  if (printer_.outputFormat() == QPrinter::PdfFormat) return !outputFile.isEmpty();
  return !printer_.printerName().isEmpty();
}

void GPrintJob::ResetCopies(int flag) {
  // A nonzero flag leaves the copy count alone, so a failed start keeps the user's count.
  if (flag != 0 || !printer_.isValid()) return;
  printer_.setCopyCount(1);
  if (ApplicationPrinter().known) ApplicationPrinter().copies = 1;
}

int GPrintJob::StartDocument(const DocInfo& info) {
  printer_.setDocName(info.documentName);
  if (!info.outputFile.isEmpty()) printer_.setOutputFileName(info.outputFile);
  pagesStarted_ = 0;
  // On failure, EndDocument(1) finds an inactive painter, so it only releases it without aborting.
  if (!dc_->begin(&printer_)) {
    ResetCopies(1);
    EndDocument(1);
    return 0;
  }
  return 1;
}

void GPrintJob::EndDocument(int abort) {
  if (dc_ && dc_->isActive()) {
    // abort() discards a partly spooled job before the painter ends.
    if (abort != 0) printer_.abort();
    dc_->end();
  }
  // The painter is released in every case, so the destructor finds nothing to end.
  dc_.reset();
}

void GPrintJob::MarkPrinting() { printing = true; }

void GPrintJob::ComputePageRects() {
  // The size is in device pixels, for example 4960 by 7016 for A4 at 600 dpi.
  QRect whole(0, 0, printer_.width(), printer_.height());
  // The info keeps the whole page, while the member drawRect is the page minus the margins.
  info_->drawRect = whole;
  pageRect = whole;
  QMargins margins;
  if (GetMargins(margins)) whole = whole.marginsRemoved(margins);
  drawRect = whole.normalized();
  // Device and logical units are the same on a printer painter without a transform.
}

int GPrintJob::GetMargins(QMargins& margins) {
  // Returning 0 tells ComputePageRects that there are no margins, so the drawing area is the whole
  // page.
  margins = {};
  return 0;
}

void GPrintJob::FillDocInfo(DocInfo& info) {
  info = DocInfo{};
  info.outputFile = outputFile;
}

void GPrintJob::StartPrinterPage() {
  // The document's first page starts with the document itself.
  if (pagesStarted_++ > 0) printer_.newPage();
}

void GPrintJob::EndPrinterPage() {}

}  // namespace kv

/*
 * Provides the Qt dialogs as one function-local static instance. The print dialog edits the
 * printer and the page range in place, and the save dialog returns the path that print-to-file
 * writes.
 */
#include "printing/print_dialogs.h"

#include <QAbstractPrintDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace kv {
namespace {

class QtPrintDialogs final : public PrintDialogs {
 public:
  bool RunPrintDialog(QPrinter& printer, PageRange& pages, QWidget* parent) override {
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(pages.minPage, pages.maxPage);
    // The range is set on the printer rather than on the dialog, because QPrintDialog takes its
    // from and to pages from the printer it edits.
    printer.setFromTo(pages.fromPage, pages.toPage);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    // A fromPage of zero means the user chose all pages, so the earlier range is kept.
    if (printer.fromPage() > 0) {
      pages.fromPage = printer.fromPage();
      pages.toPage = printer.toPage();
    }
    return true;
  }

  std::optional<QString> AskOutputFile(const QString& suggestedName, QWidget* parent) override {
    // A save dialog asks before it overwrites and takes existing folders only.
    QFileDialog dialog(parent, QObject::tr("Print to File"), suggestedName,
                       QObject::tr("PDF files (*.pdf);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Cancel, or an accepted dialog with no file chosen, both give nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
  }
};

}  // namespace

PrintDialogs& StandardPrintDialogs() {
  static QtPrintDialogs dialogs;
  return dialogs;
}

}  // namespace kv

#pragma once
// The two dialogs of a print job, behind an interface so that tests can
// answer them: the print dialog and the file dialog of print-to-file.
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace kv {

struct PageRange {
  int minPage = 1;
  int maxPage = 0xFFFF;
  int fromPage = 1;
  int toPage = 0xFFFF;
};

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // Lets the user set up `printer` (printer, copies, print-to-file) and the
  // pages; true for OK.
  virtual bool RunPrintDialog(QPrinter& printer, PageRange& pages, QWidget* parent) = 0;
  // The file that print-to-file writes, or nothing on Cancel.
  virtual std::optional<QString> AskOutputFile(const QString& suggestedName, QWidget* parent) = 0;
};

// QPrintDialog and QFileDialog.
PrintDialogs& StandardPrintDialogs();

}  // namespace kv

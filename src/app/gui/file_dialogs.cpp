/*
 * Builds Qt's own file dialogs, which delete themselves on close and whose name filters match any
 * letter case. CaseInsensitiveFilter splits the patterns at ';', turns each one into bracketed
 * letter pairs with AnyCase, and joins them with spaces inside the final parentheses, which are
 * the ones the dialog matches against.
 */
#include "app/gui/file_dialogs.h"

#include <QFileInfo>

#include "app/gui/window_texts.h"

namespace kv::gui {
namespace {

// "*.P12" becomes "*.[pP]12"; characters that are not letters stay.
QString AnyCase(const QString& pattern) {
  QString out;
  for (QChar c : pattern) {
    // Only letters with two distinct cases are bracketed; dots, asterisks, digits and letters
    // without case are copied unchanged.
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out;
}

QFileDialog* BaseDialog(QWidget* owner, const QString& title, const QString& start) {
  auto* dialog = new QFileDialog(owner, title, start);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Qt's own dialog: its filters work as below on every desktop, and tests can answer it.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  return dialog;
}

}  // namespace

QString CaseInsensitiveFilter(const QString& label, const QString& patterns) {
  QStringList any;
  // Empty pieces are dropped, so the trailing ';' in the key filter adds no pattern. For example,
  // "*.tif;*.tiff" becomes "*.[tT][iI][fF] *.[tT][iI][fF][fF]".
  for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    any << AnyCase(pattern.trimmed());
  // With the details hidden the dialog shows what stands before the last parentheses.
  return label + QStringLiteral(" (") + any.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QFileDialog* MakeDocumentDialog(QWidget* owner, const QString& folder, Language language) {
  QFileDialog* dialog = BaseDialog(owner, Text(UiText::DocumentDialogTitle, language), folder);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setDefaultSuffix(QStringLiteral("pdf"));
  dialog->setNameFilters({
      CaseInsensitiveFilter(QStringLiteral("pdf Dateien (*.pdf)"), QStringLiteral("*.pdf")),
      CaseInsensitiveFilter(QStringLiteral("sgn Dateien (*.sgn)"), QStringLiteral("*.sgn")),
      CaseInsensitiveFilter(QStringLiteral("tiff Dateien (*.tif;*.tiff)"), QStringLiteral("*.tif;*.tiff")),
      QStringLiteral("Alle Dateien (*.*) (*)"),
  });
  return dialog;
}

QFileDialog* MakeKeyFileDialog(QWidget* owner, const QString& path) {
  QFileDialog* dialog =
      BaseDialog(owner, QString::fromUtf8("Private Key zum Dekodieren auswählen"), path);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setDefaultSuffix(QStringLiteral("P12"));
  dialog->setNameFilters({
      CaseInsensitiveFilter(QStringLiteral("Private Key File (.p12;.pfx;.key;.pem;)"),
                            QStringLiteral("*.P12;*.PFX;*.KEY;*.PEM;")),
      QStringLiteral("All Files (*)"),
  });
  // Only an existing file is preselected; for a folder path, the dialog simply starts there.
  if (QFileInfo(path).isFile()) dialog->selectFile(path);
  return dialog;
}

QFileDialog* MakeFolderDialog(QWidget* owner, const QString& prompt, const QString& folder) {
  QFileDialog* dialog = BaseDialog(owner, prompt, folder);
  dialog->setFileMode(QFileDialog::Directory);
  // Directory mode with ShowDirsOnly lists folders alone, and the prompt also replaces the "Look
  // in" label.
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setLabelText(QFileDialog::LookIn, prompt);
  return dialog;
}

}  // namespace kv::gui

#pragma once
// The file and folder choosers of the program, built but not yet shown: the
// caller connects to finished() and calls open(). They are Qt's own dialogs
// (the same on every desktop), and their name filters match a name whatever
// the case of its letters, as a user of the Windows program expects.
#include <QFileDialog>
#include <QStringList>

#include "app/string_table.h"

namespace kv::gui {

// "label (*.a;*.b)" in a file dialog's filter list showing `label` alone and
// matching *.a and *.b in any case.
QString CaseInsensitiveFilter(const QString& label, const QString& patterns);

// The "Open the PDF/TIFF..." dialog, starting in `folder`.
QFileDialog* MakeDocumentDialog(QWidget* owner, const QString& folder, Language language);

// The key dialog's "File..." dialog, starting at `path` (a folder, or a file
// in the folder to start in).
QFileDialog* MakeKeyFileDialog(QWidget* owner, const QString& path);

// The export folder picker, showing `prompt` and preselecting `folder`.
QFileDialog* MakeFolderDialog(QWidget* owner, const QString& prompt, const QString& folder);

}  // namespace kv::gui

#pragma once
// The texts of the desktop program's own windows (buttons, labels, titles),
// in English and German; the messages live in the string table.
#include <QString>

#include "app/string_table.h"

namespace kv::gui {

enum class UiText {
  // Main window
  OpenDocumentButton,
  OpenKeyButton,
  ShowButton,
  CheckButton,
  ExportButton,
  AboutButton,
  ExitButton,
  DocumentDialogTitle,
  WorkingTitle,
  WorkingLabel,
  ProgressLabel,
  CancelButton,
  // Key dialog
  KeyDialogTitle,
  KeyFileExplanation,
  KeyFileLabel,
  KeyFileButton,
  PasswordExplanation,
  PasswordLabel,
  OkButton,
  // About box
  AboutTitle,
  AboutMaker,
  // Document view
  PageLabel,
  PageOfCount,  // "of %1"
  PreviousPage,
  NextPage,
  ZoomLabel,
  FitWidth,
  FitPage,
  ZoomIn,
  ZoomOut,
  PageNotShown,
  PageRendering,
  NoDocument,
};

QString Text(UiText id, Language language);

}  // namespace kv::gui

#pragma once
// "About...": the program's icon, its maker and its version banner.
#include <QDialog>

#include "app/string_table.h"

class QLabel;

namespace kv::gui {

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  CAboutDlg(QWidget* owner, Language language);

  QLabel* banner() const { return banner_; }  // static text 1010

 private:
  QLabel* banner_ = nullptr;
};

}  // namespace kv::gui

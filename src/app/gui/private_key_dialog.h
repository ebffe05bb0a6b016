#pragma once
// The key dialog: where the private key file is and its password. The
// caller sets both, opens the dialog and reads both back on OK. The password
// is typed in a masked field; nothing fills it from a stored value.
#include <QDialog>
#include <QString>

#include "app/string_table.h"
#include "base/secret.h"

class QLineEdit;
class QPushButton;

namespace kv::gui {

class CPrivateKeyAndPassword : public QDialog {
  Q_OBJECT
 public:
  CPrivateKeyAndPassword(QWidget* owner, Language language);

  void setKeyFilePath(const QString& path);
  void setPassword(const QString& password);
  QString keyFilePath() const { return keyFilePath_; }
  QString password() const { return password_; }
  // The password for the program, as UTF-8 in a wiping holder; the dialog's
  // own copies are overwritten and emptied, as far as Qt lets us reach them.
  SecretText TakePassword();

  QLineEdit* pathEdit() const { return pathEdit_; }
  QLineEdit* passwordEdit() const { return passwordEdit_; }
  QPushButton* fileButton() const { return fileButton_; }

  // The focus rule of opening: the password field when no password is set,
  // the path field when no path is (the path wins when both are missing).
  void showEvent(QShowEvent* event) override;
  void accept() override;

 private:
  void TakeEdits();
  void ChooseFile();

  Language language_;
  QLineEdit* pathEdit_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  QPushButton* fileButton_ = nullptr;
  QString keyFilePath_ = QStringLiteral("/");
  QString password_;
};

}  // namespace kv::gui

/*
 * Builds the key dialog and moves its two values between the fields and keyFilePath_ and
 * password_. The setters fill both, accept() copies the fields back before closing, and
 * TakePassword hands the password out once while emptying the dialog's copies. The file button
 * opens a key-file chooser without blocking, starting from the path currently typed.
 */
#include "app/gui/private_key_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/gui/dialog_units.h"
#include "app/gui/file_dialogs.h"
#include "app/gui/window_texts.h"

namespace kv::gui {

CPrivateKeyAndPassword::CPrivateKeyAndPassword(QWidget* owner, Language language)
    : QDialog(owner), language_(language) {
  setWindowTitle(Text(UiText::KeyDialogTitle, language));
  const DialogUnits units(font());

  auto* keyText = new QLabel(Text(UiText::KeyFileExplanation, language), this);
  keyText->setWordWrap(true);
  auto* keyLabel = new QLabel(Text(UiText::KeyFileLabel, language), this);
  pathEdit_ = new QLineEdit(this);
  pathEdit_->setObjectName(QStringLiteral("keyFilePath"));  // control 1006
  keyLabel->setBuddy(pathEdit_);
  fileButton_ = new QPushButton(Text(UiText::KeyFileButton, language), this);
  fileButton_->setAutoDefault(false);

  auto* passwordText = new QLabel(Text(UiText::PasswordExplanation, language), this);
  passwordText->setWordWrap(true);
  auto* passwordLabel = new QLabel(Text(UiText::PasswordLabel, language), this);
  passwordEdit_ = new QLineEdit(this);
  passwordEdit_->setObjectName(QStringLiteral("password"));  // control 1005
  // Typed characters are masked.
  passwordEdit_->setEchoMode(QLineEdit::Password);
  passwordLabel->setBuddy(passwordEdit_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Text(UiText::OkButton, language), QDialogButtonBox::AcceptRole);
  buttons->addButton(Text(UiText::CancelButton, language), QDialogButtonBox::RejectRole);
  // OK is the default button, so Enter accepts.
  ok->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(keyText);
  auto* keyRow = new QGridLayout;
  keyRow->addWidget(keyLabel, 0, 0);
  keyRow->addWidget(pathEdit_, 1, 0);
  keyRow->addWidget(fileButton_, 1, 1);
  layout->addLayout(keyRow);
  layout->addSpacing(units.Y(4));
  layout->addWidget(passwordText);
  auto* passwordRow = new QVBoxLayout;
  passwordRow->addWidget(passwordLabel);
  passwordRow->addWidget(passwordEdit_);
  layout->addLayout(passwordRow);
  layout->addStretch();
  layout->addWidget(buttons);

  // The template's size, grown where the texts need more room.
  resize(units.Size(370, 137).expandedTo(sizeHint()));

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(fileButton_, &QPushButton::clicked, this, &CPrivateKeyAndPassword::ChooseFile);
}

// Member and field are kept equal, so showEvent sees the new value before any edit.
void CPrivateKeyAndPassword::setKeyFilePath(const QString& path) {
  keyFilePath_ = path;
  pathEdit_->setText(path);
}

void CPrivateKeyAndPassword::setPassword(const QString& password) {
  password_ = password;
  passwordEdit_->setText(password);
}

void CPrivateKeyAndPassword::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The later setFocus wins, so an empty path takes focus over an empty password.
  if (password_.isEmpty()) passwordEdit_->setFocus();
  if (keyFilePath_.isEmpty()) pathEdit_->setFocus();
}

void CPrivateKeyAndPassword::accept() {
  // The fields are copied first, so handlers of finished read the typed values.
  TakeEdits();
  QDialog::accept();
}

void CPrivateKeyAndPassword::TakeEdits() {
  keyFilePath_ = pathEdit_->text();
  password_ = passwordEdit_->text();
}

SecretText CPrivateKeyAndPassword::TakePassword() {
  QByteArray utf8 = password_.toUtf8();
  // SecretText gets the bytes while utf8 still holds them; the buffer is wiped right after.
  SecretText password(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  utf8.fill('\0');
  // The QString's characters are overwritten in place before clear releases it.
  password_.fill(QChar(u'\0'));
  password_.clear();
  // The line edit holds a copy of its own; clearing it lets that go.
  passwordEdit_->clear();
  return password;
}

void CPrivateKeyAndPassword::ChooseFile() {
  // Takes the edits first, so the chooser starts at the path the user typed rather than the last
  // one set.
  TakeEdits();
  QFileDialog* chooser = MakeKeyFileDialog(this, keyFilePath_);
  connect(chooser, &QFileDialog::finished, this, [this, chooser](int result) {
    // Cancel or an empty selection leaves the path as it was.
    if (result != QDialog::Accepted || chooser->selectedFiles().isEmpty()) return;
    setKeyFilePath(chooser->selectedFiles().first());
  });
  chooser->open();
}

}  // namespace kv::gui

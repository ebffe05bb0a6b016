#pragma once
// Drives the real main window from a test: makes it with private settings,
// clicks its buttons and answers what the command asks, the message boxes
// with OK and every other dialog through the test's own answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/private_key_dialog.h"
#include "support/kit_documents.h"

namespace kv::test {

// A message box as the user saw it.
struct SeenBox {
  std::string text;
  std::string title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::WindowModality modality = Qt::NonModal;
};

inline std::vector<std::string> Texts(const std::vector<SeenBox>& boxes) {
  std::vector<std::string> texts;
  for (const SeenBox& b : boxes) texts.push_back(b.text);
  return texts;
}

// Whether `widget` was opened by `window`: its owner chain leads there.
inline bool OwnedBy(const QWidget* widget, const QWidget* window) {
  for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget())
    if (w == window) return true;
  return false;
}

// The visible dialog of type T that `window` opened, other than the
// command's progress; null when there is none.
template <typename T>
T* OpenDialog(gui::CKeldravistaDlg* window) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<T*>(w);
    if (dialog == nullptr || !dialog->isVisible() || !OwnedBy(dialog, window)) continue;
    if (static_cast<QWidget*>(dialog) == window->progress().dialog()) continue;
    return dialog;
  }
  return nullptr;
}

// Waits up to `ms` for a dialog of type T.
template <typename T>
T* WaitForDialog(gui::CKeldravistaDlg* window, int ms = 20000) {
  T* dialog = nullptr;
  // The caller sees a time-out as no dialog.
  static_cast<void>(QTest::qWaitFor([&] { return (dialog = OpenDialog<T>(window)) != nullptr; }, ms));
  return dialog;
}

inline SeenBox Answer(QMessageBox* box) {
  SeenBox seen{box->text().toStdString(), box->windowTitle().toStdString(), box->icon(), box->windowModality()};
  box->button(QMessageBox::Ok)->click();
  return seen;
}

// Picks `path` in a file or folder dialog; an empty path cancels.
inline void Choose(QFileDialog* dialog, const std::string& path) {
  if (path.empty()) return dialog->reject();
  // Typed, as selectFile() leaves alone a name field that has the focus.
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(QString::fromStdString(path));
  static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides its accept()
}

struct WindowSetup {
  bool useProfile = false;
  std::optional<std::string> commandLine;
  std::string settingsPath;  // a file in the harness's folder when empty
  Language language = Language::English;
  std::string padOptionsFile;  // a file in the harness's folder when empty
};

// The usual set-ups, filled member by member (designated initializers that
// leave members out draw a warning from the compiler).
inline WindowSetup StartingWith(const std::string& commandLine) {
  WindowSetup setup;
  setup.commandLine = commandLine;
  return setup;
}
inline WindowSetup WithProfile(const std::string& settingsPath) {
  WindowSetup setup;
  setup.useProfile = true;
  setup.settingsPath = settingsPath;
  return setup;
}
inline WindowSetup InLanguage(Language language) {
  WindowSetup setup;
  setup.language = language;
  return setup;
}

// Fills in and confirms the key dialog.
inline void AnswerKeyDialog(QDialog* dialog, const std::string& path, const std::string& password) {
  auto* keys = qobject_cast<gui::CPrivateKeyAndPassword*>(dialog);
  ASSERT_NE(keys, nullptr) << dialog->metaObject()->className();
  keys->pathEdit()->setText(QString::fromStdString(path));
  keys->passwordEdit()->setText(QString::fromStdString(password));
  keys->accept();
}

// The same with the kit's shared key.
inline void AcceptKitKey(QDialog* dialog) {
  AnswerKeyDialog(dialog, SharedKeys::Get().p12(), KitPassword());
}

class WindowHarness {
 public:
  // Answers a dialog that is not a message box; it must close the dialog.
  using Answerer = std::function<void(QDialog*)>;


  explicit WindowHarness(WindowSetup setup = {}) {
    gui::WindowOptions options;
    options.session.settingsPath = setup.settingsPath.empty() ? dir / "settings.ini" : setup.settingsPath;
    options.session.useProfile = setup.useProfile;
    options.session.language = setup.language;
    options.commandLineDocument = std::move(setup.commandLine);
    options.padOptionsFile = setup.padOptionsFile.empty() ? dir / "pad-options.ini" : setup.padOptionsFile;
    window = std::make_unique<gui::CKeldravistaDlg>(options);
  }

  // Shows the window and runs the start-up; returns its message boxes.
  std::vector<SeenBox> Start(Answerer answer = {}) {
    window->resize(1000, 700);
    std::vector<SeenBox> boxes;
    window->ShowAtStart();
    // The start-up command begins from the event loop.
    // A start-up command may also have ended already: Drive copes with both.
    static_cast<void>(QTest::qWaitFor([&] { return window->commandRunning(); }, 5000));
    return Drive(answer);
  }

  // Clicks button `id` and answers until its command returns.
  std::vector<SeenBox> Click(int id, Answerer answer = {}) {
    QPushButton* button = window->button(id);
    EXPECT_TRUE(button && button->isEnabled()) << "button " << id;
    if (!button || !button->isEnabled()) return {};
    button->click();
    return Drive(answer);
  }

  // Answers the running command's dialogs until it returns.
  std::vector<SeenBox> Drive(const Answerer& answer = {}, int ms = 60000) {
    std::vector<SeenBox> boxes;
    bool ok = QTest::qWaitFor(
        [&] {
          if (auto* box = OpenDialog<QMessageBox>(window.get())) {
            boxes.push_back(Answer(box));
          } else if (auto* dialog = OpenDialog<QDialog>(window.get())) {
            if (!answer) {
              ADD_FAILURE() << "unexpected dialog " << dialog->metaObject()->className() << " "
                            << dialog->windowTitle().toStdString();
              dialog->reject();
            } else {
              answer(dialog);
            }
          }
          return !window->commandRunning();
        },
        ms);
    EXPECT_TRUE(ok) << "the command did not return";
    QCoreApplication::processEvents();
    return boxes;
  }

  // Opens `path` through "Open the PDF/TIFF...".
  std::vector<SeenBox> OpenDocument(const std::string& path) {
    return Click(gui::kIdOpenDocument, [&](QDialog* d) { Choose(qobject_cast<QFileDialog*>(d), path); });
  }

  TempDir dir;
  std::unique_ptr<gui::CKeldravistaDlg> window;
};

}  // namespace kv::test

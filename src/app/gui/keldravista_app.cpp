#include "app/gui/keldravista_app.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

#include "app/gui/application_icon.h"
#include "app/gui/main_window.h"

namespace kv::gui {
namespace {

// Qt's own dialogs (the file chooser, standard buttons) in German too.
void InstallQtTranslation(QApplication& app, Language language) {
  if (language != Language::German) return;
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(translator);
  }
}

}  // namespace

std::string UsageText() {
  return "Usage: keldravista [DOCUMENT]\n"
         "Opens DOCUMENT (a signed PDF or TIFF) in the Keldravista window.\n"
         "  --version  print the version and exit\n"
         "  --help     print this text and exit\n";
}

int CKeldravistaApp::Run(int argc, char** argv) {
  // Before Qt: these two need no display.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--version") {
      std::printf("keldravista %s\n", KV_VERSION);
      return 0;
    }
    if (argument == "--help") {
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    }
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Keldravista"));
  QApplication::setOrganizationName(QStringLiteral("Valdrone"));
  QApplication::setApplicationVersion(QStringLiteral(KV_VERSION));
  QApplication::setWindowIcon(ApplicationIcon());
  // Wayland matches the window to its desktop entry, and so to its icon, by this name.
  QApplication::setDesktopFileName(QStringLiteral("com.valdrone.Keldravista"));

  // Qt has taken its own options (-platform and the like) out by now.
  std::vector<std::string> arguments;
  const QStringList all = QApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(QFile::encodeName(all[i]).toStdString());
  commandLine_.ParseArguments(arguments);

  WindowOptions options;
  options.commandLineDocument = commandLine_.documentArgument();
  InstallQtTranslation(app, options.session.language);

  CKeldravistaDlg window(options);
  QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
  window.ShowAtStart();
  return app.exec();
}

}  // namespace kv::gui

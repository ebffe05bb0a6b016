#include "app/gui/application_icon.h"

#include <QDir>

// The PNGs live in the static GUI library, whose resources are not
// registered on their own; Q_INIT_RESOURCE must stand outside a namespace.
static void RegisterIconResource() { Q_INIT_RESOURCE(keldravista); }

namespace kv::gui {

QIcon ApplicationIcon() {
  static const bool registered = (RegisterIconResource(), true);
  (void)registered;
  QIcon builtIn;
  const QDir sizes(QStringLiteral(":/icons/hicolor"));
  for (const QString& size : sizes.entryList(QDir::Dirs))
    builtIn.addFile(sizes.filePath(size + QStringLiteral("/apps/keldravista.png")));
  return QIcon::fromTheme(QStringLiteral("keldravista"), builtIn);
}

}  // namespace kv::gui

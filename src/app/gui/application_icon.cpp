#include "app/gui/application_icon.h"

namespace kv::gui {

QIcon ApplicationIcon() { return QIcon::fromTheme(QStringLiteral("keldravista")); }

}  // namespace kv::gui

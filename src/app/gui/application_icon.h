#pragma once
// The program's icon for its windows.
#include <QIcon>

namespace kv::gui {

// The installed "keldravista" icon of the desktop's icon theme; empty when
// the program runs uninstalled.
QIcon ApplicationIcon();

}  // namespace kv::gui

#pragma once
// The program's icon for its windows.
#include <QIcon>

namespace kv::gui {

// The "keldravista" icon of the desktop's icon theme where one has it (the
// installed program), else the icon's PNG sizes built into the program.
QIcon ApplicationIcon();

}  // namespace kv::gui

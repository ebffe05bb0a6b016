#pragma once
// The program's message boxes: the caption, one of three icons and an OK
// button. A box the program words as system-modal blocks the whole program
// (application-modal); the others block only their window. Boxes open
// without blocking the caller and delete themselves when closed.
#include <QMessageBox>

#include "app/ui_port.h"

namespace kv::gui {

QMessageBox* OpenMessageBox(QWidget* owner, const UiMessage& message);

}  // namespace kv::gui

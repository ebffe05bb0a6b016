#include "app/gui/message_boxes.h"

namespace kv::gui {
namespace {

QMessageBox::Icon ToIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Stop: return QMessageBox::Critical;
    case BoxIcon::Exclamation: return QMessageBox::Warning;
    case BoxIcon::Information: break;
  }
  return QMessageBox::Information;
}

}  // namespace

QMessageBox* OpenMessageBox(QWidget* owner, const UiMessage& message) {
  auto* box = new QMessageBox(ToIcon(message.icon), QString::fromStdString(message.caption),
                              QString::fromStdString(message.text), QMessageBox::Ok, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Plain text: field names come from the document and must not be read as markup.
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(message.systemModal ? Qt::ApplicationModal : Qt::WindowModal);
  box->show();
  return box;
}

}  // namespace kv::gui

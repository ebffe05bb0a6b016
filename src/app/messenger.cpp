/*
 * Builds UiMessage records and hands each one to the port. Table texts are formatted in the
 * session language; outside texts are tagged OutsideTable. All carry the program caption unless a
 * decryption message brings its own.
 */
#include "app/messenger.h"

namespace kv {

UiMessage Messenger::Compose(MessageId id, BoxIcon icon, const std::vector<MessageArg>& args,
                             bool systemModal) const {
  UiMessage message;
  message.id = id;
  message.text = FormatMessage(id, language, args);
  message.caption = LoadString(MessageId::Caption, language);
  message.icon = icon;
  message.systemModal = systemModal;
  return message;
}

void Messenger::Tell(MessageId id, BoxIcon icon, const std::vector<MessageArg>& args,
                     bool systemModal) const {
  port.ShowMessage(Compose(id, icon, args, systemModal));
}

void Messenger::TellText(const std::string& text, BoxIcon icon) const {
  UiMessage message;
  // systemModal is not set here, so it keeps whatever UiMessage gives it by default.
  message.id = MessageId::OutsideTable;
  message.text = text;
  message.caption = LoadString(MessageId::Caption, language);
  message.icon = icon;
  port.ShowMessage(message);
}

void Messenger::TellAll(const std::vector<DecryptMessage>& messages) const {
  for (const DecryptMessage& m : messages) {
    // Every icon other than Warning is shown as Stop.
    BoxIcon icon = m.icon == MessageIcon::Warning ? BoxIcon::Exclamation : BoxIcon::Stop;
    if (m.stringId != MessageId::OutsideTable) {
      Tell(m.stringId, icon);
      continue;
    }
    // The pad library's own text, under its own caption.
    UiMessage message;
    message.id = MessageId::OutsideTable;
    message.text = m.text;
    // A decryption message with an empty caption falls back to the program caption.
    message.caption = m.caption.empty() ? LoadString(MessageId::Caption, language) : m.caption;
    message.icon = icon;
    port.ShowMessage(message);
  }
}

}  // namespace kv

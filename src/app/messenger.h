#pragma once
// Shows the program's messages through a port: a string-table text in the
// user's language with the program's caption, or a text of a component's own.
#include <vector>

#include "app/string_table.h"
#include "app/ui_port.h"
#include "crypto/decrypt_messages.h"

namespace kv {

struct Messenger {
  UiPort& port;
  Language language = Language::English;

  // String `id` formatted with `args`, captioned with the program's caption.
  void Tell(MessageId id, BoxIcon icon, const std::vector<MessageArg>& args = {},
            bool systemModal = true) const;
  // The message Tell would show, for a caller that adds to its text first.
  UiMessage Compose(MessageId id, BoxIcon icon, const std::vector<MessageArg>& args = {},
                    bool systemModal = true) const;
  // A text from outside the table, e.g. a settings problem.
  void TellText(const std::string& text, BoxIcon icon) const;
  // What a decryption asked to show, in order.
  void TellAll(const std::vector<DecryptMessage>& messages) const;
};

}  // namespace kv

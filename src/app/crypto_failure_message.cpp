/*
 * Builds the system-modal Stop box that names the failed crypto step, the library's code and its
 * reason text.
 */
#include "app/crypto_failure_message.h"

#include "app/message_format.h"

namespace kv {

UiMessage CryptoFailureMessage(const CryptoFailure& failure, Language language) {
  UiMessage message;
  // The reason part is left out when the library gave no text, so the message never ends in a bare
  // colon.
  message.text = failure.libraryText.empty()
                     ? FormatText("%s failed with error 0x%lx", {failure.step, failure.libraryCode})
                     : FormatText("%s failed with error 0x%lx: %s",
                                  {failure.step, failure.libraryCode, failure.libraryText});
  // The caption is the only part taken from the string table in the given language.
  message.caption = LoadString(MessageId::Caption, language);
  message.icon = BoxIcon::Stop;
  message.systemModal = true;
  return message;
}

}  // namespace kv

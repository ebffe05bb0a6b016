// The key file and its password: chosen in the key dialog, checked once,
// then kept for every later decryption.
#include "app/session.h"
#include "crypto/key_file.h"

namespace kv {

void Session::OpenKeyFile() {
  keyLoaded = false;
  LoadKey();
  UpdateButtons();
}

bool Session::LoadKey() {
  // The dialog gets the path only; a password is never handed back out.
  KeyDialogAnswer answer = port.RunKeyDialog(keyFilePath, "");
  if (!answer.accepted) {
    keyLoaded = false;
    keyFilePath.clear();
    SecureWipe(keyPassword);
    keyPassword.clear();
    SecureWipe(answer.password);
    return false;
  }
  keyFilePath = std::move(answer.path);
  SecureWipe(keyPassword);
  keyPassword = std::move(answer.password);
  if (options.useProfile) ProfileSettings(options.settingsPath).WriteString("Keyfile", keyFilePath);

  bool isPfx = false;
  if (ValidateKeyFile(keyFilePath, isPfx) != kOk) {
    Tell(MessageId::NoValidKey, BoxIcon::Stop);
    keyLoaded = false;
    return false;
  }
  keyLoaded = true;
  if (CheckKeyPassword(keyPassword, keyFilePath, isPfx) != kOk) {
    Tell(MessageId::WrongPassword, BoxIcon::Stop);
    keyLoaded = false;
    return false;
  }
  return true;
}

}  // namespace kv

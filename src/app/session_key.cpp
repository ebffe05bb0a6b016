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

std::optional<CommandKey> Session::ChooseKey() {
  if (!LoadKey()) return std::nullopt;
  return CommandKey(keyFilePath, keyPassword.Copy());
}

bool Session::LoadKey() {
  // The dialog gets the path only; a password is never handed back out.
  KeyDialogAnswer answer = port.RunKeyDialog(keyFilePath, SecretText());
  if (!answer.accepted) {
    keyLoaded = false;
    keyFilePath.clear();
    keyPassword.Clear();
    return false;
  }
  keyFilePath = std::move(answer.path);
  keyPassword = std::move(answer.password);
  if (options.useProfile) ProfileSettings(options.settingsPath).WriteString("Keyfile", keyFilePath);

  bool isPfx = false;
  if (ValidateKeyFile(keyFilePath, isPfx) != kOk) {
    Tell(MessageId::NoValidKey, BoxIcon::Stop);
    keyLoaded = false;
    return false;
  }
  keyLoaded = true;
  if (CheckKeyPassword(keyPassword.view(), keyFilePath, isPfx) != kOk) {
    Tell(MessageId::WrongPassword, BoxIcon::Stop);
    keyLoaded = false;
    return false;
  }
  return true;
}

}  // namespace kv

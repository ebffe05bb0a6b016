#include "crypto/command_keys.h"

#include "crypto/key_file.h"
#include "crypto/rsa_blocks.h"

namespace kv {

CommandKeys::CommandKeys(const std::string& keyPath, SecretText password, const FormatKeySettings& formatKeys)
    : keyPath_(keyPath), password_(std::move(password)), ciphers_(formatKeys) {}

// OpenSSL clears the private key's numbers as it frees them; the password and
// the key bytes wipe themselves.
CommandKeys::~CommandKeys() = default;

Status CommandKeys::LoadKeyFile() {
  if (!loaded_) {
    Bytes bytes;
    loaded_ = kv::LoadKeyFile(keyPath_, bytes, isPfx_);
    keyBytes_ = SecretBytes(std::move(bytes));
  }
  return *loaded_;
}

EVP_PKEY* CommandKeys::RsaKey() {
  if (rsaTried_) return rsaKey_;
  rsaTried_ = true;
  if (LoadKeyFile() != kOk) return nullptr;
  if (!isPfx_) {
    pemKey_ = LoadPkcs8RsaKey(keyBytes());
    rsaKey_ = pemKey_.get();
  } else if (IsPfxBlob(keyBytes()) == kOk && OpenPkcs12(keyBytes(), password(), pkcs12_)) {
    rsaKey_ = Pkcs12RsaKey(pkcs12_);
  }
  return rsaKey_;
}

}  // namespace kv

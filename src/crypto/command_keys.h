#pragma once
// The keys one command decrypts with, each made once and only when a field
// needs it: the operator's key file read (a PKCS #12 file opened with the
// password, a PEM/KEY key decoded) and the Blowfish ciphers of the format
// keys keyed. What is secret is wiped when the command ends and its keys go.
#include <openssl/evp.h>

#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/openssl_handles.h"
#include "base/secret.h"
#include "base/status.h"
#include "crypto/format_ciphers.h"
#include "crypto/format_keys.h"
#include "crypto/pkcs12_file.h"

namespace kv {

class CommandKeys {
 public:
  // `formatKeys` must outlive the command's keys.
  CommandKeys(const std::string& keyPath, SecretText password, const FormatKeySettings& formatKeys);
  ~CommandKeys();
  CommandKeys(const CommandKeys&) = delete;
  CommandKeys& operator=(const CommandKeys&) = delete;

  const std::string& keyPath() const { return keyPath_; }
  std::string_view password() const { return password_.view(); }

  // LoadKeyFile's answer for the key file; the file is read on the first call.
  Status LoadKeyFile();
  // What LoadKeyFile gave: the PKCS #12 file, or the DER of a PEM/KEY key.
  bool isPfx() const { return isPfx_; }
  ByteSpan keyBytes() const { return keyBytes_.span(); }

  // The RSA private key the RSA method decrypts with: the PKCS #12 file's
  // (opened with the password once), or the PEM/KEY key. Null when the file
  // does not load or open; asked again, it is not tried again.
  EVP_PKEY* RsaKey();

  FormatCiphers& ciphers() { return ciphers_; }

 private:
  const std::string keyPath_;
  SecretText password_;
  std::optional<Status> loaded_;
  bool isPfx_ = false;
  SecretBytes keyBytes_;
  bool rsaTried_ = false;
  Pkcs12Contents pkcs12_;
  EvpPkeyPtr pemKey_;
  EVP_PKEY* rsaKey_ = nullptr;
  FormatCiphers ciphers_;
};

}  // namespace kv

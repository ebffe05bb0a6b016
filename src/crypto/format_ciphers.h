#pragma once
// The Blowfish ciphers of the format keys (the Standard method's and the
// point payload's) for one command: each is keyed when first needed and then
// serves every field and record of the command.
#include <memory>
#include <optional>

#include "crypto/blowfish.h"
#include "crypto/format_keys.h"

namespace kv {

class FormatCiphers {
 public:
  // `keys` must outlive the ciphers; they are read when a cipher is first keyed.
  explicit FormatCiphers(const FormatKeySettings& keys) : keys_(&keys) {}

  const BlowfishDecryptor* Standard();
  const BlowfishDecryptor* Point();

 private:
  const FormatKeySettings* keys_;
  std::optional<std::unique_ptr<BlowfishDecryptor>> standard_, point_;
};

}  // namespace kv

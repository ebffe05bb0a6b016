#pragma once
// The Blowfish ciphers of the format keys (the Standard method's and the
// point payload's) for one command: each is keyed when first needed and then
// serves every field and record of the command.
#include <memory>
#include <optional>

#include "crypto/blowfish.h"

namespace kv {

class FormatCiphers {
 public:
  const BlowfishDecryptor* Standard();
  const BlowfishDecryptor* Point();

 private:
  std::optional<std::unique_ptr<BlowfishDecryptor>> standard_, point_;
};

}  // namespace kv

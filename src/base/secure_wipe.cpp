/*
 * Overwrites memory with OPENSSL_cleanse, skipping null pointers and zero sizes.
 */
#include "base/bytes.h"

#include <openssl/crypto.h>

namespace kv {

void SecureWipe(void* data, std::size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

}  // namespace kv

// The decrypted container, the escaped user and machine entries and the
// SIGNATURE_INFO document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "biometric/container.h"
#include "biometric/signature_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::Bytes buffer(data, data + size);
  int hwType = 0;
  std::string serial = "0", machine;
  kv::ExtractSignData(buffer, hwType, serial, machine);

  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string user;
  kv::ExtractUserId(text, user);
  kv::ExtractMachine(text, machine);
  kv::SignatureInfo info;
  kv::ParseSignatureInfo(text, info);
  return 0;
}

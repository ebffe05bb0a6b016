// PEM/KEY validation and the PKCS #12 check on arbitrary key file bytes.
#include <cstddef>
#include <cstdint>

#include "crypto/key_file.h"
#include "crypto/pkcs12_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::Bytes bytes(data, data + size);
  kv::ValidatePemKey(bytes);
  kv::ByteSpan raw(data, size);
  if (kv::IsPfxBlob(raw) == kv::kOk) {
    kv::Pkcs12Contents contents;
    kv::OpenPkcs12(raw, "kv-test-pass", contents);
  }
  return 0;
}

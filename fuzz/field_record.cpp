// Both field parsers on arbitrary signature dictionary text.
#include <cstddef>
#include <cstdint>

#include "pdfscan/signature_field_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::ByteSpan dictionary(data, size);
  kv::SignatureFieldRecord record;
  kv::Bytes cipher;
  kv::ParseDisplayFields(record, dictionary, &cipher);
  kv::ReadIntegrityValues(record, dictionary);
  return 0;
}

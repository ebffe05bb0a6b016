// FindKeyValue, ReadCertBlock and HexToBytes on arbitrary dictionary text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bytes.h"
#include "pdfscan/dictionary_scanner.h"
#include "pdfscan/hex_to_bytes.h"

namespace {

// A key to look up, with the bytes that open and close its value.
struct Lookup {
  const char* key;
  std::uint8_t open, close;
};
constexpr Lookup kLookups[] = {
    {"/ByteRange ", '[', ']'}, {"/Contents ", '<', '>'}, {"/M ", '(', ')'},
    {"/Filter ", '/', '\n'},   {"/Reason ", '(', ')'},   {"/Cert ", '<', '>'},
    {"/zEVE_sigBioData", '(', ')'},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  // The first byte picks the lookup, the next four the stated certificate count.
  const Lookup& lookup = kLookups[data[0] % std::size(kLookups)];
  // The stated count is whatever four bytes the input gives, so once cast to int32 it may be
  // negative or very large.
  std::int32_t count = static_cast<std::int32_t>(kv::ReadU32(data + 1));
  kv::ByteSpan text(data + 5, size - 5);
  auto length = static_cast<std::int32_t>(text.size());

  // The buffer is one byte longer than the text, and both pointer-based calls below write into it.
  std::vector<std::uint8_t> out(text.size() + 1);
  // Each scanner runs in its pointer-and-length form and in its span form on the same text. A
  // value that is found also goes to the hex decoder.
  kv::FindKeyValue(text.data(), length, lookup.key, lookup.open, lookup.close, out.data());
  if (auto value = kv::FindKeyValue(text, lookup.key, lookup.open, lookup.close))
    kv::HexToBytes(kv::AsBytes(*value));

  // The pointer form of ReadCertBlock gets its own copy of the count, so the span form below still
  // sees the count as it was read.
  std::int32_t stated = count;
  kv::ReadCertBlock(text.data(), length, out.data(), stated);
  kv::ReadCertBlock(text, count);
  kv::HexToBytes(text);
  return 0;
}

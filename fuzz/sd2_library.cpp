// The pad library's decryption of arbitrary blobs with a fixed key, driven
// through the same call sequence as the program uses.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "components/sd2_library.h"

namespace {

// Reads a whole file into bytes. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The key file is read once per process and kept for every later run.
const std::vector<std::uint8_t>& Key() {
  static const auto key = ReadFile(KV_SOURCE_DIR "/tests/data/keys/rsa2048-a.pfx");
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& key = Key();
  const char16_t password[] = u"kv-test-pass";
  // Used on the first two calls. The seven single bits that the loop below passes, ORed together,
  // make this same value.
  std::uint32_t flags = 0x103F;
  std::uint32_t length = 0;
  auto inLength = static_cast<std::uint32_t>(size);
  kv::Sd2Library library;
  // The first call passes no output buffer and reads back the length. Only a zero return with a
  // length from 1 up to below 16 MiB leads to the calls that write output.
  int rc = library.VDRSADecryptSignData(nullptr, &length, data, inLength, key.data(),
                                    static_cast<std::uint32_t>(key.size()), password, &flags);
  if (rc == 0 && length > 0 && length < (1u << 24)) {
    std::vector<std::uint8_t> out(length);
    library.VDRSADecryptSignData(out.data(), &length, data, inLength, key.data(),
                             static_cast<std::uint32_t>(key.size()), password, &flags);
    // Each bit is then requested on its own. itemLength is reset to the buffer's full size for
    // every call, because the call may change it.
    for (std::uint32_t bit : {0x1u, 0x2u, 0x8u, 0x10u, 0x20u, 0x4u, 0x1000u}) {
      std::uint32_t one = bit;
      std::uint32_t itemLength = static_cast<std::uint32_t>(out.size());
      library.VDRSADecryptSignData(out.data(), &itemLength, data, inLength, key.data(),
                               static_cast<std::uint32_t>(key.size()), password, &one);
    }
  }
  // VDControlExit runs on every input, whether or not any decryption succeeded.
  library.VDControlExit();
  return 0;
}

// The integrity check on arbitrary input: as a signature dictionary over a
// fixed document file, as a PKCS #7 message, and as a whole document for the
// own hash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "crypto/byte_ranges.h"
#include "crypto/integrity_pkcs7.h"
#include "crypto/integrity_verify.h"
#include "crypto/own_hash.h"

namespace {

// A 4 KiB document that the dictionaries' byte ranges point into. It is
// unlinked at once and read through /proc, so nothing stays behind.
const std::string& DocumentPath() {
  static const std::string path = [] {
    std::string p = "/tmp/kv-fuzz-integrity-" + std::to_string(::getpid()) + ".pdf";
    static FILE* f = std::fopen(p.c_str(), "w+b");  // stays open for the whole run
    if (f == nullptr) return p;
    for (int i = 0; i < 4096; ++i) std::fputc("%PDF-1.7 <>()/\n"[i % 15], f);
    std::fflush(f);
    std::remove(p.c_str());
    return "/proc/self/fd/" + std::to_string(::fileno(f));
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::ByteSpan input(data, size);
  kv::SignatureFieldRecord record;
  bool verified = false;
  const kv::FormatKeySettings builtInKeys;
  kv::ParseIntegrityFields(record, DocumentPath(), input, verified, builtInKeys, [](const kv::CryptoFailure&) {});

  kv::VerifySignedMessage(input);
  kv::SignedContent content;
  if (content.Open(DocumentPath(), {0, 100, 200, 300}) == kv::SignedContent::OpenResult::kOk)
    kv::VerifyDetachedMessage(input, content);

  kv::Bytes copy(input.begin(), input.end());
  bool markerFound = false;
  kv::CheckOwnHash(copy, builtInKeys, markerFound);
  return 0;
}

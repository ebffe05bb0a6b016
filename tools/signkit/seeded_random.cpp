// OpenSSL still honours a replaced RAND_METHOD before its own DRBG; that hook
// is deprecated, so this file alone opts out of the deprecation warnings.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rand.h>

#include "rng.h"

namespace kv::signkit {
namespace {

Rng g_rng(0);

int SeededBytes(unsigned char* buf, int num) {
  if (num > 0) g_rng.Fill(buf, static_cast<std::size_t>(num));
  return 1;
}
int SeededSeed(const void*, int) { return 1; }
int SeededAdd(const void*, int, double) { return 1; }
int SeededStatus() { return 1; }

const RAND_METHOD kSeededMethod = {SeededSeed, SeededBytes, nullptr, SeededAdd, SeededBytes, SeededStatus};

}  // namespace

void InstallSeededRandom(std::uint64_t seed) {
  g_rng = Rng(seed ^ 0x5eed5eed5eed5eedull);
  RAND_set_rand_method(&kSeededMethod);
}

}  // namespace kv::signkit

#pragma once
// A small seeded generator (SplitMix64) so that every document the kit writes
// depends only on its description and seed.
#include <cstdint>
#include <string>

#include "base/bytes.h"

namespace kv::signkit {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi] (inclusive); lo <= hi.
  std::int64_t Range(std::int64_t lo, std::int64_t hi) {
    std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<std::int64_t>(span == 0 ? Next() : Next() % span);
  }
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  void Fill(std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; i += 8) {
      std::uint64_t v = Next();
      for (std::size_t j = 0; j < 8 && i + j < n; ++j) out[i + j] = static_cast<std::uint8_t>(v >> (8 * j));
    }
  }
  Bytes Take(std::size_t n) {
    Bytes b(n);
    Fill(b.data(), n);
    return b;
  }

 private:
  std::uint64_t state_;
};

// Routes OpenSSL's random source (key generation, padding, salts) through a
// generator with this seed, so keys and ciphertexts repeat for the same seed.
// The kit writes test material only; nothing it makes is meant to protect data.
void InstallSeededRandom(std::uint64_t seed);

}  // namespace kv::signkit

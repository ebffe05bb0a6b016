#pragma once
// Blowfish in ECB mode on 8-byte blocks whose two 32-bit halves are stored
// little-endian (left half first), as the signing side writes them.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/bytes.h"

namespace kv {

// A key schedule made once, for decrypting any number of blocks: making it
// costs as much as enciphering four kilobytes.
class BlowfishDecryptor {
 public:
  // Null for a key outside 4..56 bytes.
  static std::unique_ptr<BlowfishDecryptor> Make(ByteSpan key);
  ~BlowfishDecryptor();
  BlowfishDecryptor(const BlowfishDecryptor&) = delete;
  BlowfishDecryptor& operator=(const BlowfishDecryptor&) = delete;

  // Decrypts the whole blocks of `length` bytes from `input` into `output`
  // (which may be the same buffer); a tail shorter than a block is left alone.
  void DecryptEcb(const std::uint8_t* input, std::size_t length, std::uint8_t* output) const;

 private:
  struct Schedule;
  explicit BlowfishDecryptor(std::unique_ptr<Schedule> schedule);
  std::unique_ptr<Schedule> schedule_;
};

// Decrypts `length` bytes from `input` into `output` (which may be the same
// buffer). Only whole blocks are processed: the caller pads a tail with zeros.
// Returns false for a key outside 4..56 bytes.
bool BlowfishDecryptEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                        std::size_t length, std::uint8_t* output);

// The inverse, for the signing kit and for building enciphered fixed data.
bool BlowfishEncryptEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                        std::size_t length, std::uint8_t* output);

}  // namespace kv

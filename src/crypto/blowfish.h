#pragma once
// Blowfish in ECB mode on 8-byte blocks whose two 32-bit halves are stored
// little-endian (left half first), as the signing side writes them.
#include <cstddef>
#include <cstdint>

namespace kv {

// Decrypts `length` bytes from `input` into `output` (which may be the same
// buffer). Only whole blocks are processed: the caller pads a tail with zeros.
// Returns false for a key outside 4..56 bytes.
bool BlowfishDecryptEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                        std::size_t length, std::uint8_t* output);

// The inverse, for the signing kit and for building enciphered fixed data.
bool BlowfishEncryptEcb(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                        std::size_t length, std::uint8_t* output);

}  // namespace kv

#pragma once
// The writing side of SD2 signature data, for the signing kit and the tests: seals the
// container and the signing details for the RSA key of a certificate.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/status.h"

namespace kv {

struct Sd2Contents {
  Bytes container;                           // the decrypted container; always written
  std::optional<std::uint64_t> signingTime;  // seconds since 1970, UTC
  std::optional<std::string> userId;
  std::optional<std::string> machine;
  std::optional<std::string> padSerial;
  std::optional<std::string> padModel;
  std::optional<Bytes> documentSha256;  // 32 bytes
  std::optional<Bytes> certificate;     // the signer's certificate, DER
};

// Fills `out` with `n` random bytes; false when it cannot.
using RandomSource = std::function<bool(std::uint8_t* out, std::size_t n)>;

// The operating system's generator, through OpenSSL.
RandomSource SystemRandom();

// A reproducible stream (SHA-256 over the seed and a block counter), so that a
// test document comes out byte for byte the same for the same seed. It keeps
// nothing secret from anyone who knows the seed: not for real signatures.
RandomSource SeededRandom(std::string_view seed);

// Builds the blob for the RSA public key of `certificate` (DER or PEM). The
// items are written in the order of their bits, the container first. Fails
// for a certificate without an RSA key of at least 784 bits (the least that
// OAEP with SHA-256 can wrap a 32-byte key with), a document hash that is not
// 32 bytes, or a random source that fails.
Status BuildSd2Blob(ByteSpan certificate, const Sd2Contents& contents, Bytes& blob,
                    const RandomSource& random);

// The element a signature dictionary carries: "<biometric>", the blob's Base64
// in lines of 76 characters joined by "&#xD;\n", then "</biometric>".
std::string Sd2BiometricElement(ByteSpan blob);

}  // namespace kv

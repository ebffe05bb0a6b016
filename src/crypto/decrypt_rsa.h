#pragma once
// The RSA method: PKCS #1 v1.5 (type 2) blocks, each as long as the key's
// modulus, whose messages concatenate to the plaintext. The key is a PKCS #12
// file's or a PEM/KEY file's (DER from LoadKeyFile); both decrypt on OpenSSL.
#include <openssl/evp.h>

#include <string>

#include "base/bytes.h"
#include "base/status.h"

namespace kv {

class CommandKeys;

// The longest real record needs about 1.4 MB of ciphertext. Every block costs
// a private-key operation, and blocks that decrypt can be repeated at will in
// a record that compresses to nothing: a record beyond this is refused before
// the first block rather than decrypted for minutes.
inline constexpr std::size_t kMaxRecordCiphertextBytes = 2u << 20;

// Chooses the path by `isPfx`. kFail with `plain` emptied for empty input and
// for input over kMaxRecordCiphertextBytes.
// A failure of the PKCS #12 path leaves `plain` as it was; the PEM path
// empties it.
Status DecryptSignData(ByteSpan encrypted, ByteSpan key, bool isPfx, Bytes& plain,
                       std::string_view password);
// The same with the command's key, read and opened once for all its fields.
Status DecryptSignData(ByteSpan encrypted, CommandKeys& keys, Bytes& plain);

// Opens the PKCS #12 file with the password and decrypts with the key of its
// chosen certificate (the last one with a friendly name, else the first).
// Whole blocks only: a trailing partial block is ignored, but input without a
// single whole block fails. Any block that does not decode fails the whole.
Status DecryptWithPfx(ByteSpan key, ByteSpan encrypted, std::string_view password, Bytes& plain);
// The same with the key already taken from the file (null: there was none).
Status DecryptWithPfxKey(EVP_PKEY* key, ByteSpan encrypted, Bytes& plain);

// Decrypts with a DER PKCS #8 RSA key. The modulus length must be a multiple
// of 8 bytes and at most 512 (4096 bits), the input a whole number of blocks,
// and every block must decode. On failure `plain` is empty.
Status DecryptWithPemKey(Bytes& plain, ByteSpan encrypted, ByteSpan key);
// The same with the key already loaded (null: it did not load).
Status DecryptWithPemRsaKey(Bytes& plain, ByteSpan encrypted, EVP_PKEY* key);

}  // namespace kv

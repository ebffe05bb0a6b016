#pragma once
// RSA private keys on OpenSSL as the RSA method uses them, whichever file
// they come from, and the decryption of PKCS #1 v1.5 (type 2) blocks.
#include "base/bytes.h"
#include "base/openssl_handles.h"
#include "crypto/pkcs12_file.h"

namespace kv {

// A DER PKCS #8 RSA private key, as ValidatePemKey leaves it; null for
// anything else, and for a key whose CRT numbers do not fit its modulus.
EvpPkeyPtr LoadPkcs8RsaKey(ByteSpan der);

// The key of an opened PKCS #12 file that decrypts: the one belonging to the
// chosen certificate, when it is an RSA key; null otherwise. It lives as long
// as `contents`.
EVP_PKEY* Pkcs12RsaKey(const Pkcs12Contents& contents);

// Decrypts `blocks`, a whole number of blocks as long as the key's modulus,
// and appends the messages to `plain`. False at the first block that does
// not decode, with `plain` wiped and emptied. OpenSSL blinds every
// private-key operation; implicit rejection is switched off where OpenSSL
// has it, so that a wrong key fails instead of giving random bytes.
bool DecryptPkcs1Blocks(EVP_PKEY* key, ByteSpan blocks, Bytes& plain);

}  // namespace kv

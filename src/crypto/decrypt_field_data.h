#pragma once
// Decryption of one signature field's biometric data: the choice between the
// Standard, RSA and pad-library methods, and the messages on the way.
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/status.h"
#include "crypto/command_keys.h"
#include "crypto/decrypt_messages.h"
#include "crypto/pad_library.h"

namespace kv {

enum class DecryptMethod { Standard, Rsa, PadLibrary };

// Where a failed decryption stopped. After KeyLoad and KeyFormat the messages
// say why and the walk over the fields ends; after Decryption it is the
// caller's turn to report that the key does not match.
enum class DecryptStage { Done, KeyLoad, KeyFormat, Decryption };

struct FieldDecryption {
  Status status = kFail;
  DecryptMethod method = DecryptMethod::Rsa;
  DecryptStage stage = DecryptStage::Decryption;
  Bytes plaintext;                       // handed to the container decoder
  std::vector<DecryptMessage> messages;  // to be shown in this order
};

// True when the field's XML information names the Standard method; a match at
// the very first character does not count.
bool UsesStandardMethod(std::string_view xmlInfo);

// True when the key path ends in "PEM" or "KEY", in any case.
bool IsPemOrKeyPath(std::string_view keyPath);

// Standard method when the XML information says so (no key file is read);
// else the key file is loaded, and SD version "11" goes to the pad library
// (PKCS #12 keys only), any other version to the RSA method. `keys` are the
// command's: the key file is read and opened once for all its fields.
// `padLibrary` makes the pad library for each field that needs one; without
// one such a field fails as a key that does not match.
FieldDecryption DecryptFieldData(ByteSpan encrypted, std::string_view xmlInfo,
                                 std::string_view sdVersion, CommandKeys& keys,
                                 const PadLibraryFactory& padLibrary);

}  // namespace kv

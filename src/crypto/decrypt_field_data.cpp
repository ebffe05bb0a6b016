/*
 * Picks how one field's data is decrypted and gathers the outcome in a FieldDecryption. The
 * Standard method needs only the format ciphers; otherwise the key file must load first, SD
 * version "11" goes to the pad library and refuses PEM/KEY paths, and other versions use RSA. On
 * failure the plaintext is emptied, so bytes come back only with kOk.
 */
#include "crypto/decrypt_field_data.h"

#include <cctype>

#include "crypto/decrypt_pad_library.h"
#include "crypto/decrypt_rsa.h"
#include "crypto/decrypt_standard.h"
#include "crypto/key_file.h"

namespace kv {

bool UsesStandardMethod(std::string_view xmlInfo) {
  const std::size_t at = xmlInfo.find("<METHOD_INFO>Standard</METHOD_INFO>");
  return at != std::string_view::npos && at > 0;
}

bool IsPemOrKeyPath(std::string_view keyPath) {
  if (keyPath.size() < 3) return false;
  std::string tail(keyPath.substr(keyPath.size() - 3));
  // Only the last three characters are compared, upper-cased, so "a.pem" and "b.Key" both match.
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == "PEM" || tail == "KEY";
}

FieldDecryption DecryptFieldData(ByteSpan encrypted, std::string_view xmlInfo,
                                 std::string_view sdVersion, CommandKeys& keys,
                                 const PadLibraryFactory& padLibrary) {
  FieldDecryption result;
  if (UsesStandardMethod(xmlInfo)) {
    result.method = DecryptMethod::Standard;
    result.status = DecryptStandard(encrypted, result.plaintext, keys.ciphers());
  } else {
    if (keys.LoadKeyFile() != kOk) {
      // Stage KeyLoad tells the caller to end the walk over the fields; the status stays kFail.
      result.stage = DecryptStage::KeyLoad;
      result.messages.push_back({MessageId::KeyLoadFailed, kTextKeyLoadFailed, "", MessageIcon::Error});
      return result;
    }
    if (sdVersion == "11") {
      result.method = DecryptMethod::PadLibrary;
      if (IsPemOrKeyPath(keys.keyPath())) {
        result.stage = DecryptStage::KeyFormat;
        result.messages.push_back(
            {MessageId::PemKeyNotSupported, kTextPemKeyNotSupported, "", MessageIcon::Warning});
        return result;
      }
      // With no factory, or one that makes no library, the status is kFail without a message, as
      // for a key that does not match.
      std::unique_ptr<PadLibrary> library = padLibrary ? padLibrary() : nullptr;
      result.status = library ? DecryptWithPadLibrary(*library, result.plaintext, encrypted, keys.keyBytes(),
                                                      keys.password(), result.messages)
                              : kFail;
    } else {
      result.method = DecryptMethod::Rsa;
      result.status = DecryptSignData(encrypted, keys, result.plaintext);
    }
  }
  if (result.status == kOk) {
    result.stage = DecryptStage::Done;
  } else {
    result.plaintext.clear();
  }
  return result;
}

}  // namespace kv

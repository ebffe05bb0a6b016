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
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == "PEM" || tail == "KEY";
}

FieldDecryption DecryptFieldData(ByteSpan encrypted, std::string_view xmlInfo,
                                 std::string_view sdVersion, const std::string& keyPath,
                                 const std::string& password) {
  FieldDecryption result;
  if (UsesStandardMethod(xmlInfo)) {
    result.method = DecryptMethod::Standard;
    result.status = DecryptStandard(encrypted, result.plaintext);
  } else {
    struct WipedKey {
      Bytes bytes;
      ~WipedKey() { SecureWipe(bytes); }
    } key;
    bool isPfx = false;
    if (LoadKeyFile(keyPath, key.bytes, isPfx) != kOk) {
      result.stage = DecryptStage::KeyLoad;
      result.messages.push_back({kMsgKeyLoadFailed, kTextKeyLoadFailed, "", MessageIcon::Error});
      return result;
    }
    if (sdVersion == "11") {
      result.method = DecryptMethod::PadLibrary;
      if (IsPemOrKeyPath(keyPath)) {
        result.stage = DecryptStage::KeyFormat;
        result.messages.push_back(
            {kMsgPemKeyNotSupported, kTextPemKeyNotSupported, "", MessageIcon::Warning});
        return result;
      }
      result.status =
          DecryptWithPadLibrary(result.plaintext, encrypted, key.bytes, password, result.messages);
    } else {
      result.method = DecryptMethod::Rsa;
      result.status = DecryptSignData(encrypted, key.bytes, isPfx, result.plaintext, password);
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

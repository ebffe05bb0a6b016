#include "crypto/key_file.h"

#include <cryptopp/filters.h>
#include <cryptopp/rsa.h>
#include <optional>
#include <string_view>

#include "base/base64.h"
#include "base/input_file.h"
#include "base/utf.h"
#include "crypto/pkcs12_file.h"

namespace kv {
namespace {

// Paths are UTF-8; lengths count characters, not bytes.
bool PathLongEnough(const std::string& path) {
  return CharacterCount(path) >= kMinKeyPathCharacters;
}

// The Base64 body of PEM text: between the "-----BEGIN" line and "-----END",
// or the whole text when it has no header line.
std::optional<std::string_view> PemBody(std::string_view text) {
  const std::size_t begin = text.find("-----BEGIN");
  if (begin == std::string_view::npos) return text;
  const std::size_t lineEnd = text.find('\n', begin);
  if (lineEnd == std::string_view::npos) return std::nullopt;
  const std::size_t end = text.find("-----END", lineEnd);
  if (end == std::string_view::npos) return std::nullopt;
  return text.substr(lineEnd + 1, end - lineEnd - 1);
}

// Loads DER as a PKCS #8 RSA private key; nullopt when it is none.
std::optional<std::size_t> ModulusLength(ByteSpan der) {
  try {
    CryptoPP::ArraySource source(der.data(), der.size(), true);
    CryptoPP::RSAES_PKCS1v15_Decryptor decryptor(source);
    return decryptor.FixedCiphertextLength();
  } catch (const std::exception&) {  // Crypto++ errors and allocation failures
    return std::nullopt;
  }
}

}  // namespace

std::size_t ReadKeyFile(const std::string& path, Bytes& bytes) {
  SecureWipe(bytes);
  bytes.clear();
  if (!PathLongEnough(path)) return 0;
  // Never a FIFO chosen by mistake: it could stall the open for ever.
  std::optional<Bytes> read = ReadRegularFile(path, kMaxKeyFileSize);
  if (!read) return 0;
  bytes = std::move(*read);
  return bytes.size();
}

Status IsPfxBlob(ByteSpan bytes) {
  return bytes.size() >= 32 && LooksLikePkcs12(bytes) ? kOk : kFail;
}

Status ValidatePemKey(Bytes& bytes) {
  if (bytes.empty()) return kFail;
  std::optional<std::string_view> body = PemBody(AsText(bytes));
  std::optional<Bytes> der = body ? DecodeBase64(*body) : std::nullopt;
  if (!der || der->empty()) return kFail;
  const std::optional<std::size_t> modulus = ModulusLength(*der);
  if (!modulus || *modulus == 0 || *modulus % 8 != 0) {
    SecureWipe(*der);
    return kFail;
  }
  SecureWipe(bytes);
  bytes = std::move(*der);
  return kOk;
}

Status ValidateKeyFile(const std::string& path, bool& isPfx) {
  Bytes bytes;
  if (ReadKeyFile(path, bytes) == 0) return kFail;
  Status result = kOk;
  if (IsPfxBlob(bytes) == kOk) {
    isPfx = true;
  } else {
    isPfx = false;
    result = ValidatePemKey(bytes);
  }
  SecureWipe(bytes);
  return result;
}

Status CheckKeyPassword(std::string_view password, const std::string& path, bool& isPfx) {
  Bytes bytes;
  if (ReadKeyFile(path, bytes) == 0) return kFail;
  Status result = kOk;
  if (isPfx) {
    Pkcs12Contents contents;
    result = IsPfxBlob(bytes) == kOk && OpenPkcs12(bytes, password, contents) ? kOk : kFail;
  }
  SecureWipe(bytes);
  return result;
}

Status LoadKeyFile(const std::string& path, Bytes& key, bool& isPfx) {
  if (ReadKeyFile(path, key) == 0) return kFail;
  if (IsPfxBlob(key) == kOk) {
    isPfx = true;
    return kOk;
  }
  isPfx = false;
  return ValidatePemKey(key);
}

}  // namespace kv

#pragma once
// Fixed keys shared with the signing side. None is stored in usable form:
// each is built when asked for and wiped when its holder goes away. A
// [FormatKeys] setting may replace any of them.
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace kv {

class IniFile;

// Bytes that are wiped when the holder is destroyed.
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(Bytes bytes) : bytes_(std::move(bytes)) {}
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) { other.bytes_.clear(); }
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
      SecureWipe(bytes_);
      bytes_ = std::move(other.bytes_);
      other.bytes_.clear();
    }
    return *this;
  }
  ~SecretBytes() { SecureWipe(bytes_); }

  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t* data() { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  ByteSpan span() const { return bytes_; }

 private:
  Bytes bytes_;
};

enum class FormatKey {
  Standard,          // 56-byte Blowfish key of the "Standard" decryption method
  Point,             // 56-byte Blowfish key of FLAG_BLOWFISH point payloads
  Filler,            // 56-byte Blowfish key of the own-hash filler
  OwnFormat,         // 32-byte AES-256 key of the own integrity format
  OwnFormatCounter,  // 16-byte initial counter block of the own integrity format
};

// The usable key: the setting when one is installed, else built from the tables.
SecretBytes GetFormatKey(FormatKey which);

// The own-hash filler as the program holds it (128 enciphered bytes), and
// deciphered into a 129-byte zero-terminated buffer.
Bytes EncipheredFiller();
SecretBytes DecipheredFiller();

// The thirteen fixed texts of the own integrity format and the orders in
// which they make the key (SHA-256) and the counter block (MD5).
const std::vector<std::string>& OwnFormatTexts();
const std::vector<int>& OwnFormatKeyOrder();
const std::vector<int>& OwnFormatCounterOrder();

// Installs the [FormatKeys] settings of `ini` in place of the built-in keys.
// Returns one line for each setting that is present but not valid hex of the
// right length; such a setting is ignored.
std::vector<std::string> InstallFormatKeySettings(const IniFile& ini);
void ClearFormatKeySettings();

}  // namespace kv

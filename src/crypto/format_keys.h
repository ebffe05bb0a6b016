#pragma once
// Fixed keys shared with the signing side. None is stored in usable form:
// each is built when asked for and wiped when its holder goes away. A
// [FormatKeys] setting may replace any of them.
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/secret.h"

namespace kv {

class IniFile;

enum class FormatKey {
  Standard,          // 56-byte Blowfish key of the "Standard" decryption method
  Point,             // 56-byte Blowfish key of FLAG_BLOWFISH point payloads
  Filler,            // 56-byte Blowfish key of the own-hash filler
  OwnFormat,         // 32-byte AES-256 key of the own integrity format
  OwnFormatCounter,  // 16-byte initial counter block of the own integrity format
};

// The built-in key, made from the tables.
SecretBytes BuiltInFormatKey(FormatKey which);

// The [FormatKeys] overrides one session works with. A default value has
// none, so every key is the built-in one. Each session (and the signing kit)
// owns its own value, so two sessions can work with different keys at once.
class FormatKeySettings {
 public:
  FormatKeySettings() = default;
  FormatKeySettings(FormatKeySettings&&) = default;
  FormatKeySettings& operator=(FormatKeySettings&&) = default;

  // The [FormatKeys] settings of `ini`. Each setting that is present but not
  // valid hex of the right length is ignored, with one line in `problems`.
  static FormatKeySettings FromIni(const IniFile& ini, std::vector<std::string>& problems);

  // The usable key: the override when there is one, else the built-in key.
  SecretBytes Key(FormatKey which) const;
  bool Overrides(FormatKey which) const;

 private:
  static constexpr std::size_t kKinds = 5;
  SecretBytes overrides_[kKinds];  // empty: none for that key
};

// The own-hash filler as the program holds it (128 enciphered bytes), and
// deciphered with `keys`' filler key into a 129-byte zero-terminated buffer.
Bytes EncipheredFiller();
SecretBytes DecipheredFiller(const FormatKeySettings& keys);

// The thirteen fixed texts of the own integrity format and the orders in
// which they make the key (SHA-256) and the counter block (MD5).
const std::vector<std::string>& OwnFormatTexts();
const std::vector<int>& OwnFormatKeyOrder();
const std::vector<int>& OwnFormatCounterOrder();

}  // namespace kv

/*
 * Builds each format key when asked: the three Blowfish keys by unmasking fixed tables, and the
 * own-format key and counter block by hashing fixed texts in fixed orders. FormatKeySettings holds
 * hex overrides parsed from [FormatKeys], and Key prefers an override over a freshly built key.
 * The filler is rebuilt from one repeated enciphered block and deciphered with whichever filler
 * key applies.
 */
#include "crypto/format_keys.h"

// Crypto++ declares MD5 in its Weak namespace only when this is defined before the header is
// included.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include <array>
#include <optional>

#include "base/ini_file.h"
#include "crypto/blowfish.h"

namespace kv {
namespace {

struct MaskedKey {
  std::uint8_t constant;
  std::array<std::uint8_t, 56> table;
};

// key[i] = table[i] ^ constant
constexpr MaskedKey kStandard{
    0x5c,
    {0x60, 0xcd, 0x26, 0x2e, 0x0a, 0x44, 0x06, 0x10, 0x6f, 0xe5, 0x3b, 0x4f, 0x57, 0xa2,
     0xc8, 0xce, 0xc5, 0x9b, 0x5c, 0x4f, 0xa4, 0x15, 0x16, 0xb2, 0x7f, 0xae, 0xf7, 0x8e,
     0x47, 0x85, 0x4b, 0x89, 0xce, 0x37, 0x3d, 0x52, 0x11, 0x2b, 0x0e, 0x6b, 0x31, 0x29,
     0x39, 0x61, 0x00, 0x41, 0x1b, 0xc3, 0xcd, 0xb8, 0xfa, 0x89, 0x7a, 0x98, 0x5b, 0x85}};
constexpr MaskedKey kPoint{
    0xa7,
    {0x93, 0x72, 0x19, 0x1c, 0x3d, 0xd6, 0x7f, 0x22, 0xf1, 0xc4, 0x16, 0x41, 0x1a, 0x89,
     0x50, 0xb9, 0xbf, 0x55, 0x3a, 0x33, 0xc2, 0xfa, 0x6b, 0x41, 0x64, 0xd8, 0x68, 0x70,
     0x06, 0x57, 0x31, 0xb2, 0x89, 0xe1, 0x3f, 0xe5, 0x17, 0xcf, 0xd2, 0x46, 0x7a, 0xa5,
     0xa2, 0xae, 0xb8, 0x53, 0x02, 0x20, 0xfe, 0x1a, 0x57, 0xa8, 0xf4, 0x9f, 0x5f, 0x61}};
constexpr MaskedKey kFiller{
    0x3e,
    {0x90, 0x33, 0x06, 0x06, 0x5f, 0x51, 0xec, 0x32, 0x40, 0xdf, 0xc3, 0xa8, 0x2d, 0x40,
     0x06, 0xb2, 0x23, 0xf0, 0x60, 0x7f, 0x07, 0xae, 0x7e, 0xa6, 0x90, 0xdf, 0x09, 0x3a,
     0xe6, 0x54, 0x55, 0x89, 0x79, 0xdf, 0x64, 0x00, 0xc3, 0x99, 0x10, 0x6f, 0xa6, 0x59,
     0x42, 0x61, 0x59, 0xc5, 0xfa, 0x89, 0xaf, 0x2a, 0x74, 0xa5, 0x08, 0x44, 0x23, 0xb4}};

// The filler is 128 ASCII zeros; under the filler key every 8-byte block of
// it enciphers to this block.
constexpr std::array<std::uint8_t, 8> kEncipheredFillerBlock{0x59, 0xcb, 0xa5, 0x3c,
                                                             0x6d, 0xa5, 0xf1, 0xb3};

// FromIni walks this list, so every kind is looked up once.
constexpr FormatKey kAllFormatKeys[] = {FormatKey::Standard, FormatKey::Point, FormatKey::Filler,
                                        FormatKey::OwnFormat, FormatKey::OwnFormatCounter};

struct Setting {
  const char* name;
  std::size_t length;
};

// Gives the setting name and byte length for each kind; OwnFormatKey's 32 bytes, for instance,
// must be written as 64 hex digits.
Setting SettingOf(FormatKey which) {
  switch (which) {
    case FormatKey::Standard: return {"StandardKey", 56};
    case FormatKey::Point: return {"PointKey", 56};
    case FormatKey::Filler: return {"FillerKey", 56};
    case FormatKey::OwnFormat: return {"OwnFormatKey", 32};
    case FormatKey::OwnFormatCounter: return {"OwnFormatCounter", 16};
  }
  return {"", 0};
}

// A new plain copy of the key is built on every call.
SecretBytes Unmask(const MaskedKey& masked) {
  Bytes key(masked.table.size());
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = masked.table[i] ^ masked.constant;
  return SecretBytes(std::move(key));
}

// The texts are hashed as one stream with no separators, in the given order and with repeats
// included.
template <typename Hash>
SecretBytes DigestOfTexts(const std::vector<int>& order) {
  Hash hash;
  for (int index : order) {
    const std::string& text = OwnFormatTexts()[static_cast<std::size_t>(index)];
    hash.Update(reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
  }
  Bytes digest(Hash::DIGESTSIZE);
  hash.Final(digest.data());
  return SecretBytes(std::move(digest));
}

// Takes exactly two digits per byte, in either case; a wrong length or any non-hex character
// yields nullopt, and the partly filled buffer is wiped first.
std::optional<Bytes> ParseHex(std::string_view text, std::size_t length) {
  if (text.size() != length * 2) return std::nullopt;
  Bytes out(length);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    int v = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (v < 0) {
      SecureWipe(out);
      return std::nullopt;
    }
    // For "3F" the first digit stores 3, and the second makes (3 << 4) | 15 = 0x3F.
    out[i / 2] = static_cast<std::uint8_t>((out[i / 2] << 4) | v);
  }
  return out;
}

}  // namespace

SecretBytes BuiltInFormatKey(FormatKey which) {
  switch (which) {
    case FormatKey::Standard: return Unmask(kStandard);
    case FormatKey::Point: return Unmask(kPoint);
    case FormatKey::Filler: return Unmask(kFiller);
    case FormatKey::OwnFormat: return DigestOfTexts<CryptoPP::SHA256>(OwnFormatKeyOrder());
    case FormatKey::OwnFormatCounter:
      return DigestOfTexts<CryptoPP::Weak::MD5>(OwnFormatCounterOrder());
  }
  // Only a value outside the enum gets here, and it receives an empty key.
  return SecretBytes();
}

// A missing or malformed setting leaves that kind without an override, so loading never fails as a
// whole.
FormatKeySettings FormatKeySettings::FromIni(const IniFile& ini, std::vector<std::string>& problems) {
  FormatKeySettings settings;
  for (FormatKey which : kAllFormatKeys) {
    Setting setting = SettingOf(which);
    auto value = ini.Get("FormatKeys", setting.name);
    if (!value) continue;
    auto key = ParseHex(*value, setting.length);
    if (!key) {
      problems.push_back(std::string("FormatKeys/") + setting.name + " is not " +
                         std::to_string(setting.length * 2) + " hex digits; the built-in key is used.");
      continue;
    }
    // Stored at the enum value's index; ParseHex output is never empty for these lengths, so
    // Overrides reports it as set.
    settings.overrides_[static_cast<std::size_t>(which)] = SecretBytes(std::move(*key));
  }
  return settings;
}

bool FormatKeySettings::Overrides(FormatKey which) const {
  return !overrides_[static_cast<std::size_t>(which)].empty();
}

SecretBytes FormatKeySettings::Key(FormatKey which) const {
  // Key is const, so the stored override stays in place; a built-in key is rebuilt on each call.
  if (Overrides(which)) return overrides_[static_cast<std::size_t>(which)].Copy();
  return BuiltInFormatKey(which);
}

Bytes EncipheredFiller() {
  Bytes filler;
  filler.reserve(128);
  // Sixteen 8-byte blocks give the 128 bytes.
  for (int i = 0; i < 16; ++i)
    filler.insert(filler.end(), kEncipheredFillerBlock.begin(), kEncipheredFillerBlock.end());
  return filler;
}

SecretBytes DecipheredFiller(const FormatKeySettings& keys) {
  Bytes enciphered = EncipheredFiller();
  // The 129th byte stays zero as the terminator.
  Bytes plain(129, 0);
  SecretBytes key = keys.Key(FormatKey::Filler);
  // Deciphered under whichever filler key Key returns, override or built-in.
  BlowfishDecryptEcb(key.data(), key.size(), enciphered.data(), enciphered.size(), plain.data());
  return SecretBytes(std::move(plain));
}

// Built once, on the first call; the order lists index this vector from 0 to 12.
const std::vector<std::string>& OwnFormatTexts() {
  static const std::vector<std::string> texts{
      "The quick brown fox jumps over the lazy dog.",
      "3141592653589793",
      "Signatures are written by hand and read back by eye.",
      "2718281828459045",
      "Every document keeps its own digest.",
      "1414213562373095",
      "A pen lifted is a stroke ended.",
      "0577215664901532",
      "Pressure, velocity and rhythm tell the writer.",
      "1618033988749894",
      "Nothing of this key depends on the document.",
      "6022140760000000",
      "Keldravista",
  };
  return texts;
}

const std::vector<int>& OwnFormatKeyOrder() {
  static const std::vector<int> order{12, 0, 1, 2, 3, 12, 4, 5, 6, 7, 12, 8, 9, 10, 11, 1, 3};
  return order;
}

// Reuses texts 5, 7, 9, 11 and 12 from the key order, in its own sequence, and is hashed with MD5.
const std::vector<int>& OwnFormatCounterOrder() {
  static const std::vector<int> order{12, 5, 7, 9, 11, 12};
  return order;
}

}  // namespace kv

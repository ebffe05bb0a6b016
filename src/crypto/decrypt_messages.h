#pragma once
// Messages the decryption would show the user. They are handed back as
// values; the caller decides how to show them.
#include <string>

#include "base/message_id.h"

namespace kv {

enum class MessageIcon { Error, Warning };

struct DecryptMessage {
  MessageId stringId = MessageId::OutsideTable;  // or a text of its own (the pad library's)
  std::string text;     // the English text, or the pad library's text
  std::string caption;  // empty: the program's usual caption
  MessageIcon icon = MessageIcon::Error;

  bool operator==(const DecryptMessage&) const = default;
};

inline constexpr const char* kTextKeyLoadFailed = "The loading of the private key failed.";
inline constexpr const char* kTextPemKeyNotSupported =
    "KEY and PEM format is not supported for this document. Please use PKCS#12 (.pfx, .p12)!";
inline constexpr const char* kSd2ErrorCaption = "Valdrone SD2 Error";
inline constexpr const char* kSd2FallbackText = "Daten konnten nicht entschlüsselt werden.";

}  // namespace kv

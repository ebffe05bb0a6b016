#include "crypto/decrypt_pad_library.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "base/base64.h"
#include "crypto/password_text.h"

namespace kv {
namespace {

constexpr std::string_view kOpenTag = "<biometric>";
constexpr std::size_t kCloseTagLength = 12;  // "</biometric>"
// Items read after the container, in this order.
constexpr std::uint32_t kItemOrder[] = {kSd2SigningTime,  kSd2UserId,  kSd2PadSerial,  kSd2PadModel,
                                        kSd2DocumentHash, kSd2Machine, kSd2Certificate};

// The SD2 blob: the Base64 after "<biometric>", up to the closing tag that
// ends the data, with the escaped line breaks taken out.
std::optional<Bytes> ExtractBlob(ByteSpan encrypted) {
  const std::string_view text = AsText(encrypted);
  const std::size_t open = text.find(kOpenTag);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t start = open + kOpenTag.size();
  if (text.size() < kCloseTagLength || start >= text.size() - kCloseTagLength) return std::nullopt;
  const std::string base64 =
      RemoveAll(text.substr(start, text.size() - kCloseTagLength - start), "&#xD;\n");
  std::optional<Bytes> blob = DecodeBase64(base64);
  if (!blob || blob->empty() || blob->size() > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return blob;
}

DecryptMessage ErrorMessage(const PadLibrary& library, int code) {
  char16_t text[256] = {};
  std::uint32_t capacity = 256;
  DecryptMessage message{MessageId::OutsideTable, kSd2FallbackText, kSd2ErrorCaption, MessageIcon::Error};
  if (library.VDControlGetErrorString(text, &capacity, code) == 0) {
    const std::u16string_view view(text, std::char_traits<char16_t>::length(text));
    if (std::optional<SecretText> utf8 = PasswordFromUtf16(view)) message.text = std::string(utf8->view());
  }
  return message;
}

}  // namespace

Status DecryptWithPadLibrary(PadLibrary& library, Bytes& plain, ByteSpan encrypted, ByteSpan key,
                             std::string_view password, std::vector<DecryptMessage>& messages) {
  plain.clear();
  if (encrypted.empty()) return kFail;
  std::optional<SecretU16> password16 = PasswordToUtf16(password);
  std::optional<Bytes> blob = ExtractBlob(encrypted);
  if (!password16 || !blob) return kFail;

  // One library for the whole sequence: it opens the key file once.
  const auto blobLength = static_cast<std::uint32_t>(blob->size());
  const auto keyLength = static_cast<std::uint32_t>(
      std::min<std::size_t>(key.size(), std::numeric_limits<std::uint32_t>::max()));
  auto call = [&](std::uint8_t* out, std::uint32_t* outLength, std::uint32_t* flags) {
    return library.VDRSADecryptSignData(out, outLength, blob->data(), blobLength, key.data(), keyLength,
                                        password16->c_str(), flags);
  };

  std::uint32_t flags = kSd2AllItems;
  std::uint32_t length = 0;
  int rc = call(nullptr, &length, &flags);
  if (rc == 0) {
    // The container is never longer than the blob that holds it. One byte at
    // least, so that an empty container is not taken for a length query.
    Bytes out(std::max<std::size_t>(1, std::min<std::size_t>(length, blob->size())));
    std::uint32_t outLength = static_cast<std::uint32_t>(out.size());
    rc = call(out.data(), &outLength, &flags);
    if (rc == 0 && outLength > 0) {
      out.resize(std::min<std::size_t>(outLength, out.size()));
      plain = std::move(out);
    }
  }
  if (rc == 0) {
    // A scratch buffer as long as the blob holds any item of it.
    Bytes scratch(blob->size(), 0);
    for (std::uint32_t bit : kItemOrder) {
      if ((flags & bit) == 0) continue;
      std::uint32_t itemFlags = bit;
      std::uint32_t itemLength = static_cast<std::uint32_t>(scratch.size());
      rc = call(scratch.data(), &itemLength, &itemFlags);
      SecureWipe(scratch);
      if (rc != 0) break;  // a later success must not hide this failure
    }
  }
  if (rc != 0) {
    plain.clear();
    messages.push_back(ErrorMessage(library, rc));
  }
  library.VDControlExit();
  return rc;
}

}  // namespace kv

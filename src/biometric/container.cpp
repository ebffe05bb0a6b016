#include "biometric/container.h"

#include <optional>

#include "base/base64.h"
#include "biometric/biometric_record.h"

namespace kv {
namespace {

// First position of `tag` in `text`. The scan stops one position early, so a
// tag that ends exactly at the end of the text counts as absent.
std::optional<std::size_t> FindTag(std::string_view text, std::string_view tag) {
  const std::size_t p = text.find(tag);
  if (p == std::string_view::npos || p + tag.size() >= text.size()) return std::nullopt;
  return p;
}

// The text after `from` up to the next '<' (or a NUL, or the end).
std::string ValueFrom(std::string_view text, std::size_t from) {
  if (from >= text.size()) return {};
  std::string_view rest = text.substr(from);
  return std::string(rest.substr(0, rest.find_first_of(std::string_view("<\0", 2))));
}

bool TakeValue(std::string_view text, std::string_view tag, std::string& value) {
  auto p = FindTag(text, tag);
  if (!p) return false;
  value = ValueFrom(text, *p + tag.size());
  return true;
}

constexpr std::string_view kSignData = "<SIGN_DATA>";
constexpr std::string_view kBiometric = "<biometric>";
constexpr std::size_t kOpenAndCloseTags = 11 + 12;  // "<SIGN_DATA>" + "</SIGN_DATA>"
constexpr std::string_view kLineJoin = "&#xD;\n";

// Length of the record between an opening tag at `p` and the closing tag that
// ends the buffer, or nullopt when there is no room for any.
std::optional<std::size_t> RecordLength(std::size_t size, std::size_t p) {
  if (size <= p + kOpenAndCloseTags) return std::nullopt;
  return size - p - kOpenAndCloseTags;
}

Status ExtractEscaped(std::string_view info, std::string& value, std::string_view tag,
                      std::string_view escapedOpenTail, std::string_view escapedClose,
                      std::string_view word) {
  value.clear();
  if (info.empty()) return kFail;
  if (TakeValue(info, tag, value)) return kOk;
  if (auto p = FindTag(info, escapedOpenTail)) {
    std::string rest(info.substr(*p + escapedOpenTail.size()));
    std::size_t close = rest.find(escapedClose);
    if (close != std::string::npos) rest.resize(close);
    value = ValueFrom(rest, 0);
    return kOk;
  }
  if (auto p = FindTag(info, word)) {
    value = ValueFrom(info, *p + word.size() + 2);
    return kOk;
  }
  return kFail;
}

}  // namespace

Status ExtractSignData(Bytes& buffer, int& hwType, std::string& padSerial, std::string& machine) {
  const std::string_view text = AsText(buffer);
  TakeValue(text, "<PADSERIALNUMBER>", padSerial);
  TakeValue(text, "<padid>", padSerial);
  TakeValue(text, "<MACHINE>", machine);
  TakeValue(text, "<machine>", machine);

  if (auto p = FindTag(text, kSignData)) {
    auto n = RecordLength(buffer.size(), *p);
    if (!n) return kFail;
    Bytes record(buffer.begin() + *p + kSignData.size(),
                 buffer.begin() + *p + kSignData.size() + *n);
    buffer = std::move(record);
  } else if (auto p = FindTag(text, kBiometric)) {
    auto n = RecordLength(buffer.size(), *p);
    if (!n) return kFail;
    std::string base64 = RemoveAll(text.substr(*p + kBiometric.size(), *n), kLineJoin);
    auto record = DecodeBase64(base64);
    if (!record) return kFail;
    buffer = std::move(*record);
  }

  // The record goes on with its data no longer marked as encrypted. A buffer
  // too short for the flags word is passed on untouched; the point decoder
  // refuses it.
  if (buffer.size() >= record_offset::kFlags + 2) {
    std::uint8_t* flags = buffer.data() + record_offset::kFlags;
    WriteU16(flags, static_cast<std::uint16_t>(ReadU16(flags) & ~FLAG_ENCRYPTED));
    hwType = ReadI16(buffer.data() + record_offset::kHwType);
  }
  return kOk;
}

Status ExtractUserId(std::string_view info, std::string& user) {
  return ExtractEscaped(info, user, "<USERID>", ";userId&gt;", "&lt;/userId", "userId");
}

Status ExtractMachine(std::string_view info, std::string& machine) {
  return ExtractEscaped(info, machine, "<MACHINE>", ";machine&gt;", "&lt;/machine", "machine");
}

}  // namespace kv

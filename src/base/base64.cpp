#include "base/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace kv {
namespace {

// The library takes an int length: long texts go over in whole groups.
constexpr std::size_t kDecodeChunk = std::size_t{4} << 20;  // characters
constexpr std::size_t kEncodeChunk = std::size_t{3} << 20;  // bytes

bool IsSkippable(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// OpenSSL decodes whole groups of four and reads '=' anywhere as zero bits,
// so the text is checked here as we have always accepted it: blanks and line
// breaks anywhere, padding only to close the last group of two or three
// characters, and a missing padding tolerated. Returns the text padded to
// whole groups, or nullopt.
std::optional<std::string> WholeGroups(std::string_view text, std::size_t* padding) {
  std::string groups;
  groups.reserve(text.size() + 2);
  *padding = 0;
  for (char c : text) {
    if (IsSkippable(c)) continue;
    if (c == '=') {
      ++*padding;
    } else if (*padding > 0 || !InAlphabet(c)) {
      return std::nullopt;  // data after the padding, or no Base64 at all
    }
    groups += c;
  }
  const std::size_t data = groups.size() - *padding;
  if (data % 4 == 1) return std::nullopt;
  const std::size_t missing = data % 4 == 0 ? 0 : 4 - data % 4;
  if (*padding > 0 && *padding != missing) return std::nullopt;
  groups.append(missing - *padding, '=');
  *padding = missing;
  return groups;
}

}  // namespace

std::optional<Bytes> DecodeBase64(std::string_view text) {
  std::size_t padding = 0;
  std::optional<std::string> groups = WholeGroups(text, &padding);
  if (!groups) return std::nullopt;
  Bytes out(groups->size() / 4 * 3);
  for (std::size_t at = 0; at < groups->size(); at += kDecodeChunk) {
    const int length = static_cast<int>(std::min(kDecodeChunk, groups->size() - at));
    if (EVP_DecodeBlock(out.data() + at / 4 * 3, reinterpret_cast<const unsigned char*>(groups->data() + at),
                        length) != length / 4 * 3)
      return std::nullopt;
  }
  out.resize(out.size() - padding);  // the library counts the padded bytes too
  return out;
}

std::string EncodeBase64(ByteSpan bytes) {
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');  // room for the library's closing NUL
  for (std::size_t at = 0; at < bytes.size(); at += kEncodeChunk) {
    const int length = static_cast<int>(std::min(kEncodeChunk, bytes.size() - at));
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + at / 3 * 4), bytes.data() + at, length);
  }
  out.pop_back();
  return out;
}

std::string RemoveAll(std::string_view text, std::string_view what) {
  if (what.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = text.find(what, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    pos = hit + what.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace kv

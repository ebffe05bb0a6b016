/*
 * Cuts key values out of raw dictionary bytes. The span functions do the searching, and the
 * pointer-plus-length overloads zero a caller buffer and copy the result into it. FindKeyEnd
 * locates a key's first occurrence. FindKeyValue reads between two delimiter bytes, and
 * ReadCertBlock copies a counted block behind "/Cert ".
 */
#include "pdfscan/dictionary_scanner.h"

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

constexpr std::string_view kCertKey = "/Cert ";

// Position just behind the first occurrence of `key`, if any.
std::optional<std::size_t> FindKeyEnd(ByteSpan buffer, std::string_view key) {
  // An empty key matches at position 0, so the value is then read from the start of the buffer.
  if (key.empty()) return 0;
  std::size_t hit = AsText(buffer).find(key);
  if (hit == std::string_view::npos) return std::nullopt;
  return hit + key.size();
}

}  // namespace

std::optional<std::string> FindKeyValue(ByteSpan buffer, std::string_view key,
                                        std::uint8_t open, std::uint8_t close) {
  if (buffer.empty()) return std::nullopt;
  auto keyEnd = FindKeyEnd(buffer, key);
  if (!keyEnd) return std::nullopt;
  ByteSpan tail = buffer.subspan(*keyEnd);

  // At most three bytes may separate the key from its opening delimiter.
  ByteSpan head = tail.first(std::min<std::size_t>(4, tail.size()));
  // With key "/M " and the bytes "(D:2…", the opening byte is at offset 0. Any other byte before
  // it, up to three, is skipped.
  auto openIt = std::find(head.begin(), head.end(), open);
  if (openIt == head.end()) return std::nullopt;
  std::size_t openPos = openIt - head.begin();

  // The closing byte is searched from the key's end, so a closing byte before the opening one can
  // match first.
  const void* closeAt = std::memchr(tail.data(), close, tail.size());
  if (closeAt == nullptr) return std::nullopt;
  std::size_t end = static_cast<const std::uint8_t*>(closeAt) - tail.data();
  // A doubled closing byte: the first belongs to the value.
  if (end + 1 < tail.size() && tail[end + 1] == close) ++end;
  // Example: in a tail of ") (x", the close at 0 lies before the open at 2, so the value runs to
  // the tail's end.
  if (end <= openPos) end = tail.size();

  // Both delimiters are excluded: with openPos 0 and end 5, the value is bytes 1 to 4.
  ByteSpan value = tail.subspan(openPos + 1, end - openPos - 1);
  const void* nul = value.empty() ? nullptr : std::memchr(value.data(), 0, value.size());
  std::size_t length = nul ? static_cast<const std::uint8_t*>(nul) - value.data() : value.size();
  return std::string(AsText(value.first(length)));
}

bool FindKeyValue(const std::uint8_t* buffer, std::int32_t length, const char* key,
                  std::uint8_t open, std::uint8_t close, std::uint8_t* out) {
  if (length < 1 || buffer == nullptr || key == nullptr || out == nullptr) return false;
  // The zeroing provides the terminating NUL for the copied value.
  std::memset(out, 0, static_cast<std::size_t>(length));
  auto value = FindKeyValue(ByteSpan(buffer, static_cast<std::size_t>(length)), key, open, close);
  if (!value) return false;
  // The value is shorter than the buffer behind the key, so it and its NUL fit.
  std::memcpy(out, value->data(), value->size());
  return true;
}

std::optional<Bytes> ReadCertBlock(ByteSpan buffer, std::int32_t count) {
  if (count == 0 || buffer.empty()) return std::nullopt;
  auto keyEnd = FindKeyEnd(buffer, kCertKey);
  if (!keyEnd) return std::nullopt;
  // Skips the byte after the key, the opening delimiter. min keeps start inside the buffer when
  // the key ends it.
  std::size_t start = std::min(*keyEnd + 1, buffer.size());
  // The two delimiters are subtracted in 64 bits, so even the lowest int32 count cannot overflow.
  // A count of 10 yields 8 bytes, and a count of 1 or a negative count yields an empty block,
  // which still counts as found.
  std::int64_t wanted = std::max<std::int64_t>(std::int64_t{count} - 2, 0);
  // The stated count is cut to the bytes that remain after start.
  std::size_t n = std::min(static_cast<std::size_t>(wanted), buffer.size() - start);
  return Bytes(buffer.begin() + start, buffer.begin() + start + n);
}

bool ReadCertBlock(const std::uint8_t* buffer, std::int32_t length, std::uint8_t* out,
                   std::int32_t& count) {
  if (count == 0 || length < 1 || buffer == nullptr || out == nullptr) return false;
  std::memset(out, 0, static_cast<std::size_t>(length));
  auto block = ReadCertBlock(ByteSpan(buffer, static_cast<std::size_t>(length)), count);
  if (!block) return false;
  // memcpy is skipped for an empty block, which leaves `out` all zero.
  if (!block->empty()) std::memcpy(out, block->data(), block->size());
  // The count is rewritten to the copied size, so the caller sees the real length.
  count = static_cast<std::int32_t>(block->size());
  return true;
}

}  // namespace kv

#pragma once
// The binary biometric record of one signature: a 28-byte little-endian header
// followed by the point payload.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/bytes.h"

namespace kv {

inline constexpr std::uint16_t FLAG_ENCRYPTED = 0x0004;  // data still RSA-encrypted
inline constexpr std::uint16_t FLAG_BLOWFISH = 0x0008;   // payload under the point key
inline constexpr std::uint16_t FLAG_DEFLATED = 0x0200;   // payload is a zlib stream

inline constexpr std::size_t kRecordHeaderSize = 28;

// Byte offsets of the header fields.
namespace record_offset {
inline constexpr std::size_t kFormat = 0;           // u32
inline constexpr std::size_t kSecondWord = 4;       // u32, carried as is
inline constexpr std::size_t kHwType = 8;           // i16
inline constexpr std::size_t kFlags = 10;           // u16
inline constexpr std::size_t kValueA = 12;          // i16, A..D follow at 14, 16, 18
inline constexpr std::size_t kSampleInterval = 20;  // i16
inline constexpr std::size_t kBreakCount = 22;      // i16
inline constexpr std::size_t kPointCount = 24;      // i16
inline constexpr std::size_t kFormat8Word = 26;     // i16, zeroed for format 8
}  // namespace record_offset

struct BiometricRecordHeader {
  std::uint32_t format = 0;
  std::uint32_t secondWord = 0;
  std::int16_t hwType = 0;
  std::uint16_t flags = 0;
  std::int16_t valueA = 0;
  std::int16_t valueB = 0;
  std::int16_t valueC = 0;
  std::int16_t valueD = 0;
  std::int16_t sampleInterval = 0;
  std::int16_t breakCount = 0;
  std::int16_t pointCount = 0;
  std::int16_t format8Word = 0;
};

// The header of `record`, or nullopt when it is shorter than a header.
std::optional<BiometricRecordHeader> ParseRecordHeader(ByteSpan record);

}  // namespace kv

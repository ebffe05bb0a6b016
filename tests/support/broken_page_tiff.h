#pragma once
// A two-page TIFF written byte by byte: page 1 is a plain 4 x 4 grey page,
// page 2 claims Deflate compression over bytes that are no zlib stream, so
// every reader can list it but none can draw it.
#include <cstdint>

#include "base/bytes.h"

namespace kv::test {

inline Bytes BrokenSecondPageTiff() {
  Bytes out = {'I', 'I', 42, 0};
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  constexpr std::uint32_t kEntries = 9;
  constexpr std::uint32_t kIfdSize = 2 + kEntries * 12 + 4;
  constexpr std::uint32_t kFirstIfd = 8;
  constexpr std::uint32_t kSecondIfd = kFirstIfd + kIfdSize;
  constexpr std::uint32_t kFirstStrip = kSecondIfd + kIfdSize;
  constexpr std::uint32_t kSecondStrip = kFirstStrip + 16;
  u32(kFirstIfd);
  auto ifd = [&](std::uint16_t compression, std::uint32_t strip, std::uint32_t next) {
    u16(kEntries);
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
      u16(tag);
      u16(type);
      u32(1);
      if (type == 3) {
        u16(static_cast<std::uint16_t>(value));
        u16(0);
      } else {
        u32(value);
      }
    };
    entry(256, 3, 4);            // width
    entry(257, 3, 4);            // height
    entry(258, 3, 8);            // bits per sample
    entry(259, 3, compression);  // 1 none, 8 Deflate
    entry(262, 3, 1);            // black is zero
    entry(273, 4, strip);        // strip offset
    entry(277, 3, 1);            // samples per pixel
    entry(278, 3, 4);            // rows per strip
    entry(279, 4, 16);           // strip bytes
    u32(next);
  };
  ifd(1, kFirstStrip, kSecondIfd);
  ifd(8, kSecondStrip, 0);
  for (int i = 0; i < 16; ++i) out.push_back(static_cast<std::uint8_t>(i * 16));
  for (int i = 0; i < 16; ++i) out.push_back(0xA5);  // no zlib header, no stream
  return out;
}

}  // namespace kv::test

/*
 * Decodes PNG and PPM files into one RGBA buffer so that tests can count ink in rectangles.
 * ReadPng walks the chunks, joins the IDAT data and inflates it with zlib. It then undoes each
 * row's filter against the row above and widens grey or alpha-less pixels to four bytes. ReadPpm
 * reads the P6 header tokens and copies the RGB triples with full alpha. Either function returns
 * nullopt for forms it does not handle.
 */
#pragma once
// Pictures that outside renderers write (rsvg-convert's PNG, pdftoppm's PPM),
// read back so that tests can look for ink. Only the forms those tools write:
// 8-bit, non-interlaced PNG (grey, RGB, RGBA) and binary PPM (P6, maxval 255).
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace kv::test {

struct RasterImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // four bytes per pixel, rows top to bottom

  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  // Visible and not white: what a stroke or a text leaves on the page.
  bool Ink(int x, int y) const {
    const std::uint8_t* p = At(x, y);
    // Alpha must exceed 64 and at least one channel must be under 200. So (255,255,255,255) is not
    // ink, (180,255,255,255) is, and any pixel with alpha 30 is not.
    return p[3] > 64 && (p[0] < 200 || p[1] < 200 || p[2] < 200);
  }
  // Pixels with ink in the rectangle [left, right) x [top, bottom), clipped to the image.
  int InkIn(int left, int top, int right, int bottom) const {
    // Bounds are clipped first, so InkIn(-5, -5, 10, 10) counts over [0,10) x [0,10).
    int count = 0;
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
      for (int x = std::max(0, left); x < std::min(width, right); ++x) count += Ink(x, y) ? 1 : 0;
    return count;
  }
};

namespace raster_detail {
inline std::uint32_t Big32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
// PNG's Paeth predictor picks the neighbour nearest to a+b-c, with ties going to a, then b.
// Example: a=10, b=20, c=15 gives p=15, pa=5, pb=5, pc=0, so c is chosen.
inline int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}
}  // namespace raster_detail

inline std::optional<RasterImage> ReadPng(const std::string& path) {
  using namespace raster_detail;
  Bytes file = ReadFile(path);
  // Only bytes 1 to 3 of the signature are checked. The 33-byte minimum is the 8-byte signature
  // plus one IHDR chunk (length, type, 13 data bytes, CRC).
  if (file.size() < 8 + 25 || file[1] != 'P' || file[2] != 'N' || file[3] != 'G') return std::nullopt;
  RasterImage image;
  int colourType = -1;
  Bytes compressed;
  // Each chunk wraps its data in a length, a type and a CRC, 12 bytes in all. CRCs are not
  // checked, and a chunk that runs past the file end rejects the file.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    std::uint32_t length = Big32(&file[at]);
    if (at + 12 + length > file.size()) return std::nullopt;
    std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const std::uint8_t* data = &file[at + 8];
    if (type == "IHDR") {
      image.width = static_cast<int>(Big32(data));
      image.height = static_cast<int>(Big32(data + 4));
      if (data[8] != 8 || data[12] != 0) return std::nullopt;  // 8-bit, not interlaced
      colourType = data[9];
    } else if (type == "IDAT") {
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  // Colour types 0, 2, 4 and 6 give 1, 3, 2 and 4 channels. Any other type, palette images among
  // them, gets 0 and is rejected.
  int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 0;
  if (channels == 0 || image.width <= 0 || image.height <= 0) return std::nullopt;
  std::size_t stride = static_cast<std::size_t>(image.width) * channels;
  // Each decoded row is one filter-type byte plus stride bytes, so a 3-pixel RGBA image has
  // 13-byte rows. The inflated size must match exactly.
  Bytes raw((stride + 1) * image.height);
  uLongf rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK || rawSize != raw.size())
    return std::nullopt;
  // previous starts as zeros, which stand for the row above the first.
  Bytes previous(stride, 0), row(stride);
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* line = &raw[y * (stride + 1)];
    for (std::size_t i = 0; i < stride; ++i) {
      int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      int b = previous[i];
      int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
      // Filter 0 and unknown filter types predict 0; the sum wraps modulo 256 through the cast.
      int predictor = line[0] == 1 ? a : line[0] == 2 ? b : line[0] == 3 ? (a + b) / 2 : line[0] == 4 ? Paeth(a, b, c) : 0;
      row[i] = static_cast<std::uint8_t>(line[1 + i] + predictor);
    }
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* s = &row[x * channels];
      std::uint8_t* d = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      // Grey and grey-alpha copy one value into red, green and blue. Alpha comes from the second
      // or fourth channel, else it is 255.
      bool grey = channels <= 2;
      d[0] = s[0];
      d[1] = grey ? s[0] : s[1];
      d[2] = grey ? s[0] : s[2];
      d[3] = channels == 2 ? s[1] : channels == 4 ? s[3] : 255;
    }
    previous = row;
  }
  return image;
}

inline std::optional<RasterImage> ReadPpm(const std::string& path) {
  Bytes file = ReadFile(path);
  std::size_t at = 0;
  // Skips blanks and '#' comments up to the end of their line, then returns the next run of
  // non-blank bytes, or an empty string at the file end.
  auto token = [&]() -> std::string {
    while (at < file.size() && (std::isspace(file[at]) || file[at] == '#')) {
      if (file[at] == '#') while (at < file.size() && file[at] != '\n') ++at;
      else ++at;
    }
    std::string out;
    while (at < file.size() && !std::isspace(file[at])) out += static_cast<char>(file[at++]);
    return out;
  };
  if (token() != "P6") return std::nullopt;
  RasterImage image;
  image.width = std::atoi(token().c_str());
  image.height = std::atoi(token().c_str());
  if (token() != "255" || image.width <= 0 || image.height <= 0) return std::nullopt;
  // Pixel data starts after exactly one blank. A width that atoi turned to 0 was already rejected
  // above.
  ++at;  // the one blank after the header
  std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  if (file.size() < at + pixels * 3) return std::nullopt;
  image.rgba.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    for (int k = 0; k < 3; ++k) image.rgba[i * 4 + k] = file[at + i * 3 + k];
    image.rgba[i * 4 + 3] = 255;
  }
  return image;
}

}  // namespace kv::test

/*
 * Builds TIFF test files with libtiff and returns their bytes, along with the pixel and
 * signature-table byte layouts that readers are checked against. SignatureTable serializes its
 * entries. WriteTiff hashes the pixels of every page from PagePixels in page order, then every
 * table that is present, with SHA-256. It then writes one uncompressed 8-bit grey directory per
 * page, with each table on its own page and the PDF and digest on the first page only. Finally it
 * reads the file back from `path`, so the returned bytes are exactly what libtiff wrote.
 */
#include "tiff_fixture.h"

#include <cryptopp/sha.h>
#include <tiffio.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "components/tiff_signature_table.h"

namespace kv::test {
namespace {

// With the default 16x8 page, the strips hold rows 0-2, 3-5 and 6-7.
constexpr std::uint32_t kRowsPerStrip = 3;  // several strips, the last one short

// Appends the value little-endian, low byte first: 0x01020304 becomes 04 03 02 01.
void PutU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

Bytes SignatureTable(const std::vector<TableEntry>& entries) {
  Bytes out;
  // Layout: a 32-bit entry count, then per entry a data length and data, a 30-byte identity, a
  // one-byte time length and time text, four rect values and the status.
  PutU32(out, static_cast<std::uint32_t>(entries.size()));
  for (const auto& e : entries) {
    PutU32(out, static_cast<std::uint32_t>(e.data.size()));
    out.insert(out.end(), e.data.begin(), e.data.end());
    std::string identity = e.identity;
    // Pads with spaces or truncates, so every identity field is exactly 30 bytes and a reader can
    // step over it without a length.
    identity.resize(30, ' ');
    out.insert(out.end(), identity.begin(), identity.end());
    // The length takes a single byte, so this layout carries time texts of up to 255 bytes.
    out.push_back(static_cast<std::uint8_t>(e.timeText.size()));
    out.insert(out.end(), e.timeText.begin(), e.timeText.end());
    // Negative values are stored as their two's-complement pattern: -5 is written fb ff ff ff.
    for (std::int32_t v : e.rect) PutU32(out, static_cast<std::uint32_t>(v));
    PutU32(out, e.status);
  }
  return out;
}

Bytes PagePixels(const TiffPage& page, std::size_t index) {
  // One byte per pixel; the product is taken in size_t.
  Bytes pixels(static_cast<std::size_t>(page.width) * page.height);
  // Kept to the low 8 bits. Page 1, pixel 2 gives 14 + 31 = 45, so the same position differs from
  // page to page.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i * 7 + index * 31);
  return pixels;
}

Bytes WriteTiff(const TiffSpec& spec, const std::string& path) {
  // passcount 1 with TIFF_VARIABLE2 makes TIFFSetField on these tags take a 32-bit count followed
  // by a data pointer.
  static const TIFFFieldInfo kFields[] = {
      {65100, TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_UNDEFINED, FIELD_CUSTOM, 1, 1,
       const_cast<char*>("SignatureTable")},
      {65101, TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_UNDEFINED, FIELD_CUSTOM, 1, 1,
       const_cast<char*>("EmbeddedPdf")},
      {65102, TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_UNDEFINED, FIELD_CUSTOM, 1, 1,
       const_cast<char*>("Digest")},
  };
  // A verifier must hash the same bytes in the same order: all pixels page by page, then the
  // tables page by page. The embedded PDF is not hashed.
  CryptoPP::SHA256 sha;
  for (std::size_t i = 0; i < spec.pages.size(); ++i) {
    Bytes pixels = PagePixels(spec.pages[i], i);
    sha.Update(pixels.data(), pixels.size());
  }
  for (const auto& page : spec.pages)
    if (page.table) sha.Update(page.table->data(), page.table->size());
  Bytes digest(32);
  sha.Final(digest.data());
  // Flips one bit, so the stored digest keeps its 32 bytes but no longer matches.
  if (spec.digest == Digest::kWrong) digest[5] ^= 0x40;

  // "wb" writes big-endian and "wl" writes little-endian byte order.
  TIFF* tif = TIFFOpen(path.c_str(), spec.bigEndian ? "wb" : "wl");
  if (tif == nullptr) throw std::runtime_error("TIFFOpen");
  for (std::size_t i = 0; i < spec.pages.size(); ++i) {
    const TiffPage& page = spec.pages[i];
    // Each new directory starts from libtiff's own tag set again.
    TIFFMergeFieldInfo(tif, kFields, 3);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kRowsPerStrip);
    // Single-page files get neither tag. Pages count from 0 with the total second, so page 3 of 3
    // is stored as 2, 3.
    if (spec.pages.size() > 1) {
      TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
      TIFFSetField(tif, TIFFTAG_PAGENUMBER, static_cast<std::uint16_t>(i),
                   static_cast<std::uint16_t>(spec.pages.size()));
    }
    if (page.table)
      TIFFSetField(tif, 65100, static_cast<std::uint32_t>(page.table->size()), page.table->data());
    // Only the first directory carries the PDF and the digest.
    if (i == 0 && spec.embeddedPdf)
      TIFFSetField(tif, 65101, static_cast<std::uint32_t>(spec.embeddedPdf->size()),
                   spec.embeddedPdf->data());
    // kMissing leaves the tag out entirely, while kWrong still writes it.
    if (i == 0 && spec.digest != Digest::kMissing)
      TIFFSetField(tif, 65102, static_cast<std::uint32_t>(digest.size()), digest.data());
    Bytes pixels = PagePixels(page, i);
    std::uint32_t row_bytes = page.width;
    // For height 8: row 0 writes 3 rows, row 3 writes 3, and row 6 writes min(3, 2) = 2. Raw
    // strips with no compression put PagePixels bytes verbatim in the file, which lets tests find
    // and flip them.
    for (std::uint32_t row = 0, strip = 0; row < page.height; row += kRowsPerStrip, ++strip) {
      std::uint32_t rows = std::min(kRowsPerStrip, page.height - row);
      TIFFWriteRawStrip(tif, strip, pixels.data() + row * row_bytes,
                        static_cast<tmsize_t>(rows * row_bytes));
    }
    // Finishes this page's directory so that the next iteration starts a new one.
    TIFFWriteDirectory(tif);
  }
  // The handle must be closed before the read-back, so the whole file is on disk.
  TIFFClose(tif);

  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  std::string text = content.str();
  return Bytes(text.begin(), text.end());
}

}  // namespace kv::test

#include "components/tiff_page_image.h"

#include "components/tiff_document.h"

namespace kv {
namespace {

// Room for the largest page we decode, in one piece, plus libtiff's own buffers.
constexpr std::size_t kDecodeAllocationLimit = std::size_t{kMaxTiffPagePixels} * 4 + (64 << 20);

double DotsPerInch(TIFF* tiff, ttag_t tag) {
  float value = 0;
  if (TIFFGetField(tiff, tag, &value) != 1 || !(value > 0)) return 0;
  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit == RESUNIT_CENTIMETER) return value * 2.54;
  if (unit == RESUNIT_INCH) return value;
  return 0;  // no absolute unit: the numbers only give the aspect
}

}  // namespace

std::optional<std::vector<TiffPageSize>> TiffPageSizes(ByteSpan tiff) {
  auto file = TiffDocument::Open(tiff);
  if (!file) return std::nullopt;
  // Page after page, each directory read once. A directory that does not
  // read keeps its place, with no size.
  const std::uint32_t pages = file->PageCount();
  std::vector<TiffPageSize> sizes(pages);
  TIFF* t = file->get();
  for (std::uint32_t page = 1; page <= pages; ++page) {
    if (!file->SelectPage(page)) continue;
    TiffPageSize& size = sizes[page - 1];
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &size.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &size.height);
    size.xDpi = DotsPerInch(t, TIFFTAG_XRESOLUTION);
    size.yDpi = DotsPerInch(t, TIFFTAG_YRESOLUTION);
  }
  return sizes;
}

std::optional<TiffPageImage> DecodeTiffPage(ByteSpan tiff, std::uint32_t page) {
  auto file = TiffDocument::Open(tiff, kDecodeAllocationLimit);
  if (!file || !file->SelectPage(page)) return std::nullopt;
  TiffPageImage image;
  TIFFGetField(file->get(), TIFFTAG_IMAGEWIDTH, &image.width);
  TIFFGetField(file->get(), TIFFTAG_IMAGELENGTH, &image.height);
  const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
  if (pixels == 0 || pixels > kMaxTiffPagePixels) return std::nullopt;

  char why[1024];
  if (TIFFRGBAImageOK(file->get(), why) != 1) return std::nullopt;
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(pixels));
  if (TIFFReadRGBAImageOriented(file->get(), image.width, image.height, raster.data(),
                                ORIENTATION_TOPLEFT, 1) != 1)
    return std::nullopt;

  // libtiff packs each pixel into one word; spell the bytes out in a fixed order.
  image.rgba.resize(raster.size() * 4);
  std::uint8_t* out = image.rgba.data();
  for (std::uint32_t word : raster) {
    *out++ = static_cast<std::uint8_t>(TIFFGetR(word));
    *out++ = static_cast<std::uint8_t>(TIFFGetG(word));
    *out++ = static_cast<std::uint8_t>(TIFFGetB(word));
    *out++ = static_cast<std::uint8_t>(TIFFGetA(word));
  }
  return image;
}

}  // namespace kv

// TIFF pages decoded for the document view, against files that libtiff's
// own tools write in every compression and colour model the view must show.
#include <gtest/gtest.h>

#include "components/tiff_page_image.h"
#include "support/broken_page_tiff.h"
#include "support/test_files.h"

namespace kv::test {
namespace {

// Quadrant centres are sampled at 8 and 56, well inside each 32-pixel half.
constexpr int kSide = 64;

// Four quadrants: red, green / blue, white.
std::string QuadrantsPpm() {
  // Binary PPM header followed by three bytes per pixel, row by row.
  std::string ppm = "P6\n" + std::to_string(kSide) + " " + std::to_string(kSide) + "\n255\n";
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool right = x >= kSide / 2, bottom = y >= kSide / 2;
      // The colour strings contain NUL bytes, so they are appended with an explicit length of 3
      // rather than as C strings.
      const char* rgb = !bottom ? (right ? "\x00\xff\x00" : "\xff\x00\x00") : (right ? "\xff\xff\xff" : "\x00\x00\xff");
      ppm.append(rgb, 3);
    }
  return ppm;
}

// Left half black, right half white.
std::string HalvesPbm() {
  // P4 packs 8 pixels per byte and a set bit is black. A 64-pixel row is 8 bytes; the first kSide
  // / 16 = 4 bytes (32 pixels) are 0xff.
  std::string pbm = "P4\n" + std::to_string(kSide) + " " + std::to_string(kSide) + "\n";
  for (int y = 0; y < kSide; ++y)
    for (int byte = 0; byte < kSide / 8; ++byte) pbm += byte < kSide / 16 ? '\xff' : '\x00';
  return pbm;
}

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const TiffPageImage& image, int x, int y) {
  // rgba is row-major with 4 bytes per pixel; every decoded pixel is expected to be opaque.
  const std::uint8_t* p = image.rgba.data() + (std::size_t(y) * image.width + std::size_t(x)) * 4;
  EXPECT_EQ(p[3], 255);
  return {p[0], p[1], p[2]};
}

void ExpectNear(Rgb actual, Rgb expected, int tolerance) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

class TiffPageImageTest : public ::testing::Test {
 protected:
  // Both sources become TIFFs once per test, and each test recompresses them with other tools.
  void SetUp() override {
    WriteFile(dir / "colour.ppm", QuadrantsPpm());
    WriteFile(dir / "halves.pbm", HalvesPbm());
    ASSERT_EQ(test::Run("ppm2tiff " + Quote(dir / "colour.ppm") + " " + Quote(dir / "rgb.tif")), 0);
    ASSERT_EQ(test::Run("ppm2tiff " + Quote(dir / "halves.pbm") + " " + Quote(dir / "bilevel.tif")), 0);
  }
  // Runs a libtiff tool; the file it wrote.
  Bytes Tool(const std::string& command, const std::string& in, const std::string& out) {
    // Tool output on stderr is discarded, and a non-zero exit is reported with the command. The
    // read happens even on failure.
    EXPECT_EQ(test::Run(command + " " + Quote(dir / in) + " " + Quote(dir / out) + " 2>/dev/null"), 0) << command;
    return ReadFile(dir / out);
  }
  TempDir dir;
};

// Lossless codecs must match exactly. JPEG at quality 90 may be off by 40 per channel, and
// tiffmedian's palette reduction by 8.
TEST_F(TiffPageImageTest, ColourPagesInEveryCompression) {
  struct Case {
    const char* command;
    int tolerance;
  } cases[] = {
      {"tiffcp -c none", 0}, {"tiffcp -c packbits", 0}, {"tiffcp -c lzw", 0},
      {"tiffcp -c zip", 0},  {"tiffcp -c jpeg:90", 40},
      {"tiffmedian", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Bytes tiff = Tool(c.command, "rgb.tif", "out.tif");
    std::string info;
    test::Run("tiffinfo " + Quote(dir / "out.tif") + " 2>/dev/null", &info);
    // Confirms that the tool really produced a palette or a JPEG file, so that decoder path is the
    // one exercised.
    if (std::string(c.command) == "tiffmedian") {
      EXPECT_NE(info.find("palette color"), std::string::npos);
    }
    if (std::string(c.command).find("jpeg") != std::string::npos) {
      EXPECT_NE(info.find("JPEG"), std::string::npos);
    }
    // Page numbers start at 1.
    std::optional<TiffPageImage> image = DecodeTiffPage(tiff, 1);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, kSide);
    ASSERT_EQ(image->height, kSide);
    // The first row stays the top one whatever the file's own order.
    ExpectNear(PixelAt(*image, 8, 8), {255, 0, 0}, c.tolerance);
    ExpectNear(PixelAt(*image, 56, 8), {0, 255, 0}, c.tolerance);
    ExpectNear(PixelAt(*image, 8, 56), {0, 0, 255}, c.tolerance);
    ExpectNear(PixelAt(*image, 56, 56), {255, 255, 255}, c.tolerance);
  }
}

TEST_F(TiffPageImageTest, GreyAndBilevelPages) {
  // tiff2bw weighs red, green and blue into one grey level.
  Bytes grey = Tool("tiff2bw", "rgb.tif", "grey.tif");
  std::optional<TiffPageImage> image = DecodeTiffPage(grey, 1);
  ASSERT_TRUE(image);
  Rgb red = PixelAt(*image, 8, 8), white = PixelAt(*image, 56, 56);
  EXPECT_EQ(red.r, red.g);
  EXPECT_EQ(red.g, red.b);
  // Red weighed into grey must land strictly between 40 and 120, with all three channels equal.
  EXPECT_GT(red.r, 40);
  EXPECT_LT(red.r, 120);
  ExpectNear(white, {255, 255, 255}, 2);

  // The bilevel image in four codecs, including the fax ones, must decode to exact black and
  // white.
  for (const char* command : {"tiffcp -c none", "tiffcp -c g3", "tiffcp -c g4", "tiffcp -c packbits"}) {
    SCOPED_TRACE(command);
    Bytes bilevel = Tool(command, "bilevel.tif", "out.tif");
    std::optional<TiffPageImage> page = DecodeTiffPage(bilevel, 1);
    ASSERT_TRUE(page);
    // x = 4 lies in the black half and x = 60 in the white half.
    ExpectNear(PixelAt(*page, 4, 30), {0, 0, 0}, 0);
    ExpectNear(PixelAt(*page, 60, 30), {255, 255, 255}, 0);
  }
}

TEST_F(TiffPageImageTest, PagesOfAMultiPageFileAndWhatIsNoPage) {
  // tiffcp concatenates both inputs into a two-page file, colour first.
  ASSERT_EQ(test::Run("tiffcp " + Quote(dir / "rgb.tif") + " " + Quote(dir / "bilevel.tif") + " " + Quote(dir / "two.tif")),
            0);
  Bytes two = ReadFile(dir / "two.tif");
  std::optional<std::vector<TiffPageSize>> sizes = TiffPageSizes(two);
  ASSERT_TRUE(sizes);
  ASSERT_EQ(sizes->size(), 2u);
  EXPECT_EQ((*sizes)[1].width, std::uint32_t{kSide});
  // The second page is the bilevel one, so its top-left corner is black.
  std::optional<TiffPageImage> second = DecodeTiffPage(two, 2);
  ASSERT_TRUE(second);
  ExpectNear(PixelAt(*second, 4, 4), {0, 0, 0}, 0);
  // Page 3 and page 0 both fall outside the 1-based range.
  EXPECT_FALSE(DecodeTiffPage(two, 3));
  EXPECT_FALSE(DecodeTiffPage(two, 0));

  // Big-endian files are not shown; neither is text.
  Bytes big = Tool("tiffcp -B", "rgb.tif", "big.tif");
  EXPECT_FALSE(TiffPageSizes(big));
  EXPECT_FALSE(DecodeTiffPage(big, 1));
  // A few bytes that form no readable file are refused as well.
  EXPECT_FALSE(TiffPageSizes(AsBytes("II*\0 but nothing after")));

  // A page whose compressed strip does not inflate is listed but not decoded.
  Bytes broken = BrokenSecondPageTiff();
  WriteFile(dir / "broken.tif", broken);
  std::string info;
  // Counts the directories tiffinfo lists, so both pages are readable at directory level.
  EXPECT_EQ(test::Run("tiffinfo " + Quote(dir / "broken.tif") + " 2>/dev/null | grep -c 'Image Width'", &info), 0);
  EXPECT_EQ(info, "2\n");
  std::optional<std::vector<TiffPageSize>> brokenSizes = TiffPageSizes(broken);
  ASSERT_TRUE(brokenSizes);
  EXPECT_EQ(brokenSizes->size(), 2u);
  std::optional<TiffPageImage> first = DecodeTiffPage(broken, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(PixelAt(*first, 1, 0).r, 16);
  // The first page still decodes, while the second, whose strip fails, yields nothing.
  EXPECT_FALSE(DecodeTiffPage(broken, 2));
}

}  // namespace
}  // namespace kv::test

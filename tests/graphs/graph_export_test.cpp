/*
 * Tests that the graph export turns signature points into CSV series and SVG graph files.
 * SeriesCsv is checked text for text for several curve kinds, for two signatures side by side, and
 * for no points. SignatureGraphFiles gets a record made by the signing kit and decoded as the
 * window decodes it. Each SVG must pass xmllint, render with rsvg-convert and show curve pixels,
 * and each CSV needs a header plus one line per usable point. An empty signature must still give
 * fourteen files, including a fallback title.
 */
#include "graphs/graph_export.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "biometric/point_decoder.h"
#include "graphs/graph_settings.h"
#include "signkit/kit_harness.h"
#include "support/raster_image.h"
#include "support/test_files.h"

namespace kv {
namespace {

using test::Quote;
using test::TempDir;

// Wraps points in a CRawData so the exporters can be called without a plot or a window.
CRawData Loaded(const std::vector<BiometricPoint>& points) {
  CRawData data;
  data.SetPoints(points);
  return data;
}

TEST(SeriesCsv, OneLinePerSampleWithPositionValueAndPen) {
  // 5 units in 10 ms, held 1 ms later, a lift, 5 units in 10 ms.
  CRawData data = Loaded({{10, 10, 5, 0}, {13, 14, 5, 10}, {16, 18, 5, 11}, {16, 18, 0, 20}, {19, 22, 5, 30}});
  struct Case {
    int kind;
    const char* csv;
  };
  // Positions follow the plot's rules. The held point at 11 ms keeps position 10, the time of its
  // reference point. Pressure and x place each sample at the time of the point before it, so the
  // lift at 20 ms sits at 11. The first point and the lift are "up", and velocity leaves their
  // value empty.
  const Case cases[] = {
      {kVelocityOverTime, "position,value,pen\n0,,up\n10,0.5,down\n10,0.5,down\n20,,up\n30,0.5,down\n"},
      {kVelocityOverPoints, "position,value,pen\n0,,up\n1,0.5,down\n2,0.5,down\n3,,up\n4,0.5,down\n"},
      {kPressureOverTime, "position,value,pen\n0,0,up\n0,5,down\n10,5,down\n11,0,up\n20,5,down\n"},
      {kXOverTime, "position,value,pen\n0,10,up\n0,13,down\n10,16,down\n11,16,up\n20,19,down\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(SeriesCsv(data, c.kind), c.csv) << c.kind;

  CRawData other = Loaded({{1, 1, 1, 0}, {2, 2, 1, 5}});
  // With two signatures a leading column numbers them from 1. The second signature's second point
  // appears as y 2 at position 0, the time of the point before it.
  EXPECT_EQ(SeriesCsv(data, other, kYOverTime).rfind("signature,position,value,pen\n1,0,10,up\n", 0), 0u);
  EXPECT_NE(SeriesCsv(data, other, kYOverTime).find("\n2,0,2,down\n"), std::string::npos);
  // Without points only the header remains.
  EXPECT_EQ(SeriesCsv(CRawData{}, kVelocityOverTime), "position,value,pen\n");
}

TEST(SignatureGraphFiles, SevenValidSvgGraphsWithInkInTheirPlotsAndTheirSeries) {
  // A signature from the signing kit, decoded as the window decodes it.
  test::TempDir kitDir;
  // A fixed seed makes the kit write the same three-stroke record on every run.
  auto made = kittest::Kit("record --out " + test::Quote(kitDir / "r.sdb") + " --strokes 3 --points 90 --seed 4");
  ASSERT_EQ(made.status, 0) << made.output;
  Bytes record = test::ReadFile(kitDir / "r.sdb");
  DecodedRecord decoded = DecodeRecord(record);
  ASSERT_EQ(decoded.status, kOk);
  // More than ten usable points, so every curve has enough ink for the pixel count below.
  ASSERT_GT(decoded.data.UsablePoints(), 10u);

  std::vector<GraphFile> files = SignatureGraphFiles(decoded.data, decoded.data.hwType, "Kunde");
  // Only the seven non-CSV files are checked as SVG below; the rest must be CSV.
  ASSERT_EQ(files.size(), 14u);
  std::vector<std::string> suffixes;
  TempDir dir;
  for (const GraphFile& file : files) {
    const std::string path = dir / ("sig" + file.suffix + file.extension);
    test::WriteFile(path, file.content);
    if (file.extension == ".csv") {
      // The header plus one line for each usable point.
      EXPECT_EQ(static_cast<std::size_t>(std::count(file.content.begin(), file.content.end(), '\n')),
                decoded.data.UsablePoints() + 1)
          << file.suffix;
      continue;
    }
    suffixes.push_back(file.suffix);
    std::string errors;
    ASSERT_EQ(test::Run("xmllint --noout " + Quote(path) + " 2>&1", &errors), 0) << errors;
    EXPECT_NE(file.content.find(">Kunde</text>"), std::string::npos);
    // A white background keeps transparent areas from counting as dark pixels.
    ASSERT_EQ(test::Run("rsvg-convert -b white -o " + Quote(path + ".png") + " " + Quote(path)), 0);
    auto image = test::ReadPng(path + ".png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, kGraphFileWidth);
    // Black and red curve pixels inside the plot area, beyond its grey grid.
    int curve = 0;
    // The margins skip the title, the axis labels and the tick labels. A pixel counts if all
    // channels are under 80 (black) or if red is above 200 with green under 60.
    for (int y = 60; y < kGraphFileHeight - 60; ++y)
      for (int x = 120; x < kGraphFileWidth - 20; ++x) {
        const std::uint8_t* p = image->At(x, y);
        curve += (p[0] < 80 && p[1] < 80 && p[2] < 80) || (p[0] > 200 && p[1] < 60) ? 1 : 0;
      }
    EXPECT_GT(curve, 300) << file.suffix;
  }
  // The SVG graphs come in this fixed order among the files.
  EXPECT_EQ(suffixes, (std::vector<std::string>{"-pressure-t", "-velocity-pts", "-velocity-t", "-acceleration-pts",
                                                "-acceleration-t", "-motion-x-t", "-motion-y-t"}));
}

TEST(SignatureGraphFiles, ASignatureWithoutPointsStillGivesValidFiles) {
  // No points, a hardware type of -1 and an empty name.
  std::vector<GraphFile> files = SignatureGraphFiles(CRawData{}, -1, "");
  ASSERT_EQ(files.size(), 14u);
  TempDir dir;
  const std::string path = dir / "empty.svg";
  test::WriteFile(path, files[2].content);
  EXPECT_EQ(test::Run("xmllint --noout " + Quote(path) + " 2>/dev/null"), 0);
  // An empty name falls back to a numbered title.
  EXPECT_NE(files[2].content.find(">signatur 1 </text>"), std::string::npos);  // the fallback title
  EXPECT_EQ(files[3].content, "position,value,pen\n");
}

}  // namespace
}  // namespace kv

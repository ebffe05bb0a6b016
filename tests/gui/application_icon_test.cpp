// The windows' icon: the theme's where the desktop has one installed, else
// the PNG sizes built into the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "app/gui/application_icon.h"
#include "support/test_files.h"

namespace kv::gui {
namespace {

TEST(ApplicationIcon, FallsBackToTheBuiltInSizesWithoutAnInstalledIcon) {
  // An icon theme that does not know the program, as on a machine where it
  // was never installed.
  const QStringList searchPaths = QIcon::themeSearchPaths();
  test::TempDir noThemes;
  QIcon::setThemeSearchPaths({QString::fromStdString(noThemes.path().string())});
  const QIcon icon = ApplicationIcon();
  QIcon::setThemeSearchPaths(searchPaths);

  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  for (int n : {16, 32, 48, 256}) EXPECT_TRUE(sizes.contains(QSize(n, n))) << n;
  // The pixels are the icon's: the page is there, not an empty image.
  const QImage small = icon.pixmap(QSize(32, 32)).toImage();
  ASSERT_EQ(small.size(), QSize(32, 32));
  EXPECT_GT(qAlpha(small.pixel(16, 16)), 0);
  EXPECT_EQ(qAlpha(small.pixel(0, 0)), 0);
}

}  // namespace
}  // namespace kv::gui

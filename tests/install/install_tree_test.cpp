// `cmake --install` into a temporary prefix: every file in its place, the
// programs' versions, and the desktop's files as the freedesktop tools see
// them (desktop-file-validate, update-desktop-database, appstreamcli, file,
// rsvg-convert, rcc).
#include <filesystem>
#include <regex>
#include <sstream>

#include "install/install_support.h"

namespace kv::installtest {
namespace {

TEST(InstallTree, PutsEveryFileInItsPlace) {
  Installation install;
  for (const std::string& file : ExpectedFiles()) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(std::filesystem::is_regular_file(install / file));
  }
  for (const std::string& program : Programs()) {
    auto permissions = std::filesystem::status(install / ("bin/" + program)).permissions();
    EXPECT_NE(permissions & std::filesystem::perms::others_exec, std::filesystem::perms::none) << program;
  }
  // Nothing else: no static library, header or stray source file.
  std::size_t installed = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(install.prefix()))
    installed += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(installed, ExpectedFiles().size());
}

TEST(InstallTree, EveryProgramTellsTheBuildsVersion) {
  Installation install;
  for (const std::string& program : Programs()) {
    SCOPED_TRACE(program);
    // The window program must answer without opening a window.
    RunResult r = Shell("QT_QPA_PLATFORM=offscreen timeout 20 " + Quote(install / ("bin/" + program)) +
                        " --version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, program + " " + KV_VERSION + "\n");
  }
}

TEST(InstallTree, DesktopEntryOffersTheProgramForPdfAndTiff) {
  Installation install;
  const std::string entry = install / ("share/applications/" + kAppId + ".desktop");
  RunResult valid = Shell("desktop-file-validate " + Quote(entry));
  EXPECT_EQ(valid.status, 0) << valid.output;
  EXPECT_EQ(valid.output, "");

  const std::string text = ReadText(entry);
  EXPECT_NE(text.find("\nExec=keldravista %f\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=keldravista\n"), std::string::npos) << text;

  // The file manager's view: the MIME cache that the desktop tools build
  // from the entry names it for both types.
  RunResult cache = Shell("update-desktop-database " + Quote(install / "share/applications"));
  ASSERT_EQ(cache.status, 0) << cache.output;
  const std::string mime = ReadText(install / "share/applications/mimeinfo.cache");
  for (const char* type : {"application/pdf", "image/tiff"})
    EXPECT_TRUE(std::regex_search(mime, std::regex(std::string("\n") + type + "=([^\n]*;)?" + kAppId + "\\.desktop;")))
        << type << "\n" << mime;
}

TEST(InstallTree, MetainfoValidatesWithTheDesktopEntryAndTellsTheVersion) {
  Installation install;
  const std::string metainfo = ReadText(install / ("share/metainfo/" + kAppId + ".metainfo.xml"));
  std::smatch newest;
  ASSERT_TRUE(std::regex_search(metainfo, newest, std::regex(R"re(<release version="([^"]+)")re")));
  EXPECT_EQ(newest[1].str(), KV_VERSION) << "add a <release> for the new version";

  if (Shell("command -v appstreamcli").status != 0)
    GTEST_SKIP() << "appstreamcli is not installed (Debian package appstream): the metainfo is not validated";
  // validate-tree also holds the metainfo to the desktop entry and the icon.
  RunResult r = Shell("appstreamcli validate-tree --no-net " + Quote(install.prefix()));
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(InstallTree, IconsHaveTheSizeTheirFolderNames) {
  Installation install;
  const std::string icons = install / "share/icons/hicolor/";
  for (int n : kIconSizes) {
    std::string size = std::to_string(n) + "x" + std::to_string(n);
    RunResult r = Shell("file -b " + Quote(icons + size + "/apps/keldravista.png"));
    EXPECT_EQ(r.output.rfind("PNG image data, " + std::to_string(n) + " x " + std::to_string(n) + ",", 0), 0u)
        << size << ": " << r.output;
  }
  test::TempDir out;
  RunResult render = Shell("rsvg-convert --width 64 --height 64 --output " + Quote(out / "icon.png") + " " +
                           Quote(icons + "scalable/apps/keldravista.svg"));
  EXPECT_EQ(render.status, 0) << render.output;
}

// The window icon's resource file lists exactly the PNGs of the icon folder.
TEST(InstallTree, WindowIconResourceHoldsEveryPngSize) {
  if (std::string(KV_RCC).empty()) GTEST_SKIP() << "Qt's rcc was not found: the resource file is not checked";
  const std::string icons = std::string(KV_SOURCE_DIR) + "/data/icons";
  RunResult listed = Shell(Quote(KV_RCC) + " --list " + Quote(icons + "/keldravista.qrc"));
  ASSERT_EQ(listed.status, 0) << listed.output;
  std::set<std::string> inResource;
  std::istringstream lines(listed.output);
  for (std::string line; std::getline(lines, line);)
    inResource.insert(std::filesystem::path(line).lexically_relative(icons).string());
  std::set<std::string> inFolder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(icons))
    if (entry.path().extension() == ".png") inFolder.insert(entry.path().lexically_relative(icons).string());
  EXPECT_EQ(inResource, inFolder);
}

}  // namespace
}  // namespace kv::installtest

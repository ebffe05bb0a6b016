// The Debian package that `cpack -G DEB` makes, read back with dpkg-deb: its
// fields, its files, and dependencies that cover every shared library its
// programs link (found with readelf and dpkg -S, not with CPack's own help).
#include <sstream>

#include "install/install_support.h"

namespace kv::installtest {
namespace {

std::string Field(const std::string& deb, const std::string& name) {
  RunResult r = Shell("dpkg-deb --field " + Quote(deb) + " " + name);
  EXPECT_EQ(r.status, 0) << r.output;
  while (!r.output.empty() && r.output.back() == '\n') r.output.pop_back();
  return r.output;
}

// The packages that hold the shared library `soname` on this machine.
std::set<std::string> PackagesHolding(const std::string& soname) {
  RunResult r = Shell("dpkg -S " + Quote("*/" + soname));
  std::set<std::string> packages;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    std::string package = line.substr(0, line.find(": "));
    packages.insert(package.substr(0, package.find(':')));
  }
  return packages;
}

std::set<std::string> NeededLibraries(const std::string& program) {
  RunResult r = Shell("readelf -d " + Quote(program));
  EXPECT_EQ(r.status, 0) << r.output;
  std::set<std::string> needed;
  static const std::regex entry(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
  for (std::sregex_iterator it(r.output.begin(), r.output.end(), entry), end; it != end; ++it)
    needed.insert((*it)[1]);
  return needed;
}

TEST(DebianPackage, CarriesTheFilesAndDependsOnWhatItLinks) {
  test::TempDir dir;
  RunResult pack = Shell(Quote(KV_CPACK) + " --config " + Quote(std::string(KV_BUILD_DIR) + "/CPackConfig.cmake") +
                         " -G DEB -B " + Quote(dir / "pack"));
  ASSERT_EQ(pack.status, 0) << pack.output;
  RunResult architecture = Shell("dpkg --print-architecture");
  const std::string arch = architecture.output.substr(0, architecture.output.find('\n'));
  const std::string deb = dir / ("pack/keldravista_" KV_VERSION "_" + arch + ".deb");
  ASSERT_TRUE(std::filesystem::is_regular_file(deb)) << pack.output;

  RunResult info = Shell("dpkg-deb --info " + Quote(deb));
  EXPECT_EQ(info.status, 0) << info.output;
  EXPECT_EQ(Field(deb, "Package"), "keldravista");
  EXPECT_EQ(Field(deb, "Version"), KV_VERSION);
  EXPECT_EQ(Field(deb, "Architecture"), arch);
  EXPECT_FALSE(Field(deb, "Maintainer").empty());
  EXPECT_FALSE(Field(deb, "Description").empty());

  RunResult contents = Shell("dpkg-deb --contents " + Quote(deb));
  ASSERT_EQ(contents.status, 0) << contents.output;
  for (const std::string& file : ExpectedFiles())
    EXPECT_NE(contents.output.find(" ./usr/" + file + "\n"), std::string::npos) << file;

  // Each library a program links must be covered by a Depends entry.
  std::string depends = Field(deb, "Depends");
  std::set<std::string> dependsOn;
  static const std::regex name(R"((^|[,|]\s*)([a-z0-9][a-z0-9+.-]*))");
  for (std::sregex_iterator it(depends.begin(), depends.end(), name), end; it != end; ++it)
    dependsOn.insert((*it)[2]);
  if (KV_HAVE_GUI) {
    EXPECT_TRUE(dependsOn.count("qt6-qpa-plugins")) << depends;
  }

  ASSERT_EQ(Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(dir / "root")).status, 0);
  for (const std::string& program : Programs()) {
    std::set<std::string> needed = NeededLibraries(dir / ("root/usr/bin/" + program));
    EXPECT_FALSE(needed.empty()) << program;
    for (const std::string& soname : needed) {
      std::set<std::string> holders = PackagesHolding(soname);
      bool covered = false;
      for (const std::string& package : holders) covered = covered || dependsOn.count(package) > 0;
      EXPECT_TRUE(covered) << program << " links " << soname << " (in " << ::testing::PrintToString(holders)
                           << ") but the package depends on: " << depends;
    }
  }

  // apt accepts the package and finds its dependencies on this machine.
  RunResult apt = Shell("apt-get install --simulate --no-install-recommends " + Quote(deb));
  EXPECT_EQ(apt.status, 0) << apt.output;
  EXPECT_NE(apt.output.find("Inst keldravista"), std::string::npos) << apt.output;
}

}  // namespace
}  // namespace kv::installtest

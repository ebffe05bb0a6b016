// The built program's own options, which answer without a display.
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "support/build_paths.h"

namespace kv::test {
namespace {

TEST(KeldravistaProgram, VersionAndHelpNeedNoDisplay) {
  const std::string program = Quote(kv::test::BinDir() + "/keldravista");
  std::string out;
  EXPECT_EQ(test::Run("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= " + program + " --version", &out), 0);
  EXPECT_EQ(out, std::string("keldravista ") + KV_VERSION + "\n");
  EXPECT_EQ(test::Run(program + " --help", &out), 0);
  EXPECT_EQ(out.rfind("Usage: keldravista [DOCUMENT]", 0), 0u) << out;
}

}  // namespace
}  // namespace kv::test

// Documents, keys, folders and settings that an attacker or a careless
// machine hands the tool: it must end with a message, never crash, hang or
// run away with memory, and never report success for work it did not do.
#include <gtest/gtest.h>

#include "cli/hostile_documents.h"
#include "support/cli_runner.h"

namespace kv {
namespace {

using test::Cli;
using test::CliRun;
using test::KitQuote;
using test::ReadOutput;

TEST(HostileDocuments, DeeplyNestedSealInformationIsReadWithoutCrashing) {
  test::TempDir dir;
  Bytes record = test::KitSealRecord(dir);
  ASSERT_FALSE(record.empty());
  std::string pdf = dir / "nested.pdf";
  test::WriteFile(pdf, test::SealFieldsPdf(record, 1, test::DeeplyNestedInfo(200000)));
  ASSERT_LT(test::ReadFile(pdf).size(), 16u * 1024);

  CliRun show = Cli("show " + KitQuote(pdf) + " " + test::SharedKeyArgs() + " --json");
  ASSERT_EQ(show.status, 0) << show.err;
  Json shown = ReadOutput(show.out);
  ASSERT_EQ(shown["signatures"].items().size(), 1u);
  EXPECT_TRUE(shown["signatures"].items()[0]["decrypted"].boolean());
  EXPECT_EQ(shown["signatures"].items()[0]["timestamp"].text(), "x");

  CliRun exported = Cli("export " + KitQuote(pdf) + " --out " + KitQuote(dir / "out") + " " +
                        test::SharedKeyArgs() + " --json");
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(ReadOutput(exported.out)["written"].number(), 1);
}

TEST(HostileDocuments, DeepPageTreeInAnObjectStreamIsRead) {
  test::TempDir dir;
  std::string pdf = dir / "deep.pdf";
  test::WriteFile(pdf, test::DeepPageTreePdf(50000));
  // poppler reads the file and finds its one page.
  std::string info;
  test::Run("pdfinfo " + KitQuote(pdf) + " 2>/dev/null", &info);
  std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;

  const std::string keys = " " + test::SharedKeyArgs();
  for (const std::string& command :
       {"show " + KitQuote(pdf) + keys, "check " + KitQuote(pdf),
        "export " + KitQuote(pdf) + " --out " + KitQuote(dir / "out") + keys}) {
    SCOPED_TRACE(command);
    CliRun run = Cli(command + " --json");
    // Opened, and told that there are no signatures.
    EXPECT_EQ(run.status, command.starts_with("check") ? 1 : 0) << run.err;
    EXPECT_NE(run.err.find(command.starts_with("check") ? "[2047]" : "[2037]"), std::string::npos)
        << run.err;
  }
}

}  // namespace
}  // namespace kv

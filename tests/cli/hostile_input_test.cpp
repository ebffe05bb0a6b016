// Documents, keys, folders and settings that an attacker or a careless
// machine hands the tool: it must end with a message, never crash, hang or
// run away with memory, and never report success for work it did not do.
#include <gtest/gtest.h>

#include "app/seal_field_source.h"
#include "biometric/biometric_record.h"
#include "cli/hostile_documents.h"
#include "components/pdf_object_streams.h"
#include "components/tiff_pages.h"
#include "support/cli_runner.h"

namespace kv {
namespace {

using test::Cli;
using test::CliRun;
using test::Quote;
using test::ReadOutput;

TEST(HostileDocuments, DeeplyNestedSealInformationIsReadWithoutCrashing) {
  test::TempDir dir;
  Bytes record = test::KitSealRecord(dir);
  ASSERT_FALSE(record.empty());
  std::string pdf = dir / "nested.pdf";
  test::WriteFile(pdf, test::SealFieldsPdf(record, 1, test::DeeplyNestedInfo(200000)));
  ASSERT_LT(test::ReadFile(pdf).size(), 16u * 1024);

  CliRun show = Cli("show " + Quote(pdf) + " " + test::SharedKeyArgs() + " --json");
  ASSERT_EQ(show.status, 0) << show.err;
  kitjson::Json shown = ReadOutput(show.out);
  ASSERT_EQ(shown.at("signatures").size(), 1u);
  EXPECT_TRUE(shown.at("signatures")[0].at("decrypted").get<bool>());
  EXPECT_EQ(shown.at("signatures")[0].at("timestamp").get<std::string>(), "x");

  CliRun exported = Cli("export " + Quote(pdf) + " --out " + Quote(dir / "out") + " " +
                        test::SharedKeyArgs() + " --json");
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(ReadOutput(exported.out).at("written").get<double>(), 1);
}

TEST(HostileDocuments, DeepPageTreeInAnObjectStreamIsRead) {
  test::TempDir dir;
  std::string pdf = dir / "deep.pdf";
  test::WriteFile(pdf, test::DeepPageTreePdf(50000));
  // poppler reads the file and finds its one page.
  std::string info;
  test::Run("pdfinfo " + Quote(pdf) + " 2>/dev/null", &info);
  std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;

  const std::string keys = " " + test::SharedKeyArgs();
  for (const std::string& command :
       {"show " + Quote(pdf) + keys, "check " + Quote(pdf),
        "export " + Quote(pdf) + " --out " + Quote(dir / "out") + keys}) {
    SCOPED_TRACE(command);
    CliRun run = Cli(command + " --json");
    // Opened, and told that there are no signatures.
    EXPECT_EQ(run.status, command.starts_with("check") ? 1 : 0) << run.err;
    EXPECT_NE(run.err.find(command.starts_with("check") ? "[2047]" : "[2037]"), std::string::npos)
        << run.err;
  }
}

TEST(HostileResources, ObjectStreamThatInflatesBeyondTheBudgetIsRefused) {
  test::TempDir dir;
  std::string pdf = dir / "bomb.pdf";
  test::WriteFile(pdf, test::ObjectStreamBombPdf(static_cast<int>(2 * kMaxObjectStreamBytes >> 20)));
  ASSERT_LT(test::ReadFile(pdf).size(), 200u * 1024);
  CliRun run = Cli("check " + Quote(pdf));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("[2013]"), std::string::npos) << run.err;
}

TEST(HostileResources, RecordOfRepeatedBlocksIsNotDecrypted) {
  test::TempDir dir;
  Bytes kit = test::KitSealRecord(dir);
  const std::size_t block = 256;  // the shared key has 2048 bits
  ASSERT_GT(kit.size(), kRecordHeaderSize + block);
  // Every block decrypts; 90,000 of them would keep the tool busy for minutes.
  Bytes record(kit.begin(), kit.begin() + kRecordHeaderSize);
  for (int i = 0; i < 90000; ++i)
    record.insert(record.end(), kit.begin() + kRecordHeaderSize, kit.begin() + kRecordHeaderSize + block);
  std::string pdf = dir / "blocks.pdf";
  test::WriteFile(pdf, test::SealFieldsPdf(record, 1, "<SIGNATURE_INFO/>"));
  ASSERT_LT(test::ReadFile(pdf).size(), 200u * 1024);

  CliRun run = Cli("show " + Quote(pdf) + " " + test::SharedKeyArgs() + " --json");
  EXPECT_EQ(run.status, 1) << run.err;
  kitjson::Json json = ReadOutput(run.out);
  for (const kitjson::Json& s : json.at("signatures")) EXPECT_FALSE(s.at("decrypted").get<bool>());
}

TEST(HostileResources, SealFieldsBeyondTheCapAreNotReadAndTheUserIsTold) {
  test::TempDir dir;
  // A header that says "encrypted" over one block that decrypts to nothing:
  // each field fails fast, the count is what matters.
  Bytes record(kRecordHeaderSize + 256, 0x01);
  record[10] = FLAG_ENCRYPTED;
  record[11] = 0;
  std::string pdf = dir / "many.pdf";
  test::WriteFile(pdf, test::SealFieldsPdf(record, kMaxSealFields + 1, "<SIGNATURE_INFO/>"));
  // The PEM key: no password derivation per field.
  CliRun run = Cli("show " + Quote(pdf) + " --key " + Quote(test::SharedKeys::Get().key()) + " --json");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("[2100] This document has 201 signature fields; only the first 200 are read."),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadOutput(run.out).at("signatures").size(), static_cast<std::size_t>(kMaxSealFields));
}

TEST(HostileResources, TiffBeyondThePageCapIsRefused) {
  test::TempDir dir;
  std::string tiff = dir / "pages.tif";
  test::WriteFile(tiff, test::OnePixelPagesTiff(static_cast<int>(kMaxTiffPages) + 1));
  // libtiff's own tool sees every page.
  std::string listing;
  test::Run("tiffinfo " + Quote(tiff) + " 2>/dev/null | grep -c 'TIFF Directory'", &listing);
  ASSERT_EQ(std::stoul(listing), kMaxTiffPages + 1);
  for (const char* command : {"show", "check"}) {
    CliRun run = Cli(std::string(command) + " " + Quote(tiff));
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_NE(run.err.find("[2101] The TIFF file has more than " + std::to_string(kMaxTiffPages) +
                           " pages and is not read."),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
}  // namespace kv

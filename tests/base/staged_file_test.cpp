// The temporary names of staged files: what a sweep after a killed process
// may remove, and nothing else.
#include "base/staged_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"

namespace kv {
namespace {

TEST(StagedFile, ItsTemporaryFileIsKnownByNameAndOtherNamesAreNot) {
  test::TempDir dir;
  std::optional<StagedFile> file = StagedFile::Create(dir / "contract.pdf_Customer_001.sdb", StagedFile::Access::OwnerOnly);
  ASSERT_TRUE(file.has_value());
  ASSERT_TRUE(file->Write("partial"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(IsStagedTemporaryName(names[0])) << names[0];

  for (const char* name : {"contract.pdf_Customer_001.sdb", ".kv-abc.tmp", ".kv-0123456789ab.tmpx",
                           "x.kv-0123456789ab.tmp", ".kv-0123456789ab", ""}) {
    EXPECT_FALSE(IsStagedTemporaryName(name)) << name;
  }
  EXPECT_EQ(file->Place(false), StagedFile::Placed::Ok);
}

}  // namespace
}  // namespace kv

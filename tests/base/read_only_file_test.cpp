#include "base/read_only_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/test_files.h"

namespace kv {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(ReadOnlyFile, ReadsAtAnyOffsetAndOpensOnlyRegularFiles) {
  TempDir dir;
  WriteFile(dir / "a.bin", "0123456789");
  auto file = ReadOnlyFile::Open(dir / "a.bin");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 10u);
  std::uint8_t buffer[8] = {};
  EXPECT_EQ(file->ReadAt(6, buffer, 8), 4);  // short at the end
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "6789");
  EXPECT_EQ(file->ReadAt(10, buffer, 8), 0);
  EXPECT_EQ(file->ReadAt(1u << 30, buffer, 8), 0);
  EXPECT_EQ(file->ReadAt(2, buffer, 3), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "234");

  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(ReadOnlyFile::Open(dir / "fifo"));  // and does not wait for a writer
  EXPECT_FALSE(ReadOnlyFile::Open(dir.path().string()));
  EXPECT_FALSE(ReadOnlyFile::Open(dir / "missing"));
}

TEST(ReadOnlyFile, KnowsWhetherItsPathStillNamesItUnchanged) {
  TempDir dir;
  const std::string path = dir / "doc.pdf";
  WriteFile(path, "first");
  auto file = ReadOnlyFile::Open(path);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->StillAt(path));

  // Written in place: same file, other size.
  std::ofstream(path, std::ios::app) << " and more";
  EXPECT_FALSE(file->StillAt(path));

  // Replaced by another file of the same size.
  file = ReadOnlyFile::Open(path);
  ASSERT_TRUE(file);
  WriteFile(dir / "other", "first and more");
  ASSERT_EQ(std::rename((dir / "other").c_str(), path.c_str()), 0);
  EXPECT_FALSE(file->StillAt(path));
  // What was opened is still read, whatever now stands at the path.
  std::uint8_t buffer[5];
  EXPECT_EQ(file->ReadAt(0, buffer, 5), 5);
  EXPECT_FALSE(file->StillAt(dir / "missing"));
}

}  // namespace
}  // namespace kv

// Folders, settings, password files and outputs that others put in the
// tool's way: nothing but regular files is read, every file the export writes
// is one document's and whole or not there at all, and output that could not
// be written fails the command.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "cli/hostile_documents.h"
#include "support/cli_runner.h"
#include "support/build_paths.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::CliSetup;
using test::Quote;
using test::ReadOutput;

// A TIFF whose signatures need no key: `users` names one plain signature
// each, with a record as `record` describes it.
std::string PlainTiff(const test::TempDir& dir, const std::string& name,
                      const std::vector<std::string>& users,
                      const std::string& record = R"({"points": 120})", int seed = 4) {
  std::string signatures;
  for (const std::string& user : users)
    signatures += std::string(signatures.empty() ? "" : ", ") + R"({"kind": "plain-record", "user": ")" +
                  user + R"(", "record": )" + record + "}";
  fs::create_directories(fs::path(dir / name).parent_path());
  return test::KitTiff(dir, name, R"({"seed": )" + std::to_string(seed) + R"(, "pages": [{"signatures": [)" +
                                      signatures + "]}]}");
}

// Every file in `folder` by name, with its bytes.
std::map<std::string, Bytes> FilesIn(const std::string& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = test::ReadFile(entry.path().string());
  return files;
}

TEST(HostileFiles, OnlyRegularFilesAreReadOrWritten) {
  test::TempDir dir;
  std::string tiff = PlainTiff(dir, "doc.tif", {"Anna", "Ben"});
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "out");
  ASSERT_EQ(::mkfifo((dir / "out/doc.tif_001.sdb").c_str(), 0600), 0);
  fs::create_directories(dir / "fifo-settings/Valdrone/Keldravista");
  ASSERT_EQ(::mkfifo((dir / "fifo-settings/Valdrone/Keldravista/8.0.ini").c_str(), 0600), 0);
  fs::create_directories(dir / "zero-settings/Valdrone/Keldravista");
  fs::create_symlink("/dev/zero", dir / "zero-settings/Valdrone/Keldravista/8.0.ini");

  struct Case {
    std::string args;
    std::string config;
    int status;
    std::string err;  // what standard error must hold; empty: nothing
  } cases[] = {
      // A FIFO under the name the export chooses: that file is not written.
      {"export " + Quote(tiff) + " --out " + Quote(dir / "out"), "", 1,
       "[2029] Failed to store of the signature data!"},
      {"show " + Quote(tiff) + " --key k.p12 --password-file " + Quote(dir / "fifo"), "", 2,
       "cannot read the password file"},
      {"show " + Quote(tiff) + " --key " + Quote(dir / "fifo"), "", 1, "[2042]"},
      // Settings that cannot be read are no settings: the built-in keys hold.
      {"show " + Quote(tiff), dir / "fifo-settings", 0, ""},
      {"show " + Quote(tiff), dir / "zero-settings", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CliRun run = Cli(c.args, CliSetup{c.config, test::kMemoryCap, 20});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
  }
  struct stat info {};
  ASSERT_EQ(::lstat((dir / "out/doc.tif_001.sdb").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  // The second signature's files are written as ever.
  EXPECT_FALSE(test::ReadFile(dir / "out/doc.tif_002.sdb").empty());
  EXPECT_FALSE(test::ReadFile(dir / "out/doc.tif_002.csv").empty());
}

TEST(HostileFiles, ExportsOfTwoDocumentsOfOneNameNeverMix) {
  test::TempDir dir;
  std::string first = PlainTiff(dir, "a/same.tif", {"Anna", "Ben", "Cleo"});
  std::string second = PlainTiff(dir, "b/same.tif", {"Dora", "Emil"}, R"({"points": 120})", 5);
  // What each export writes on its own.
  std::map<std::string, Bytes> alone[2];
  for (int i = 0; i < 2; ++i) {
    std::string out = dir / ("alone" + std::to_string(i));
    ASSERT_EQ(Cli("export " + Quote(i == 0 ? first : second) + " --out " + Quote(out)).status, 0);
    alone[i] = FilesIn(out);
  }
  ASSERT_NE(alone[0]["same.tif_001.sdb"], alone[1]["same.tif_001.sdb"]);

  // One after the other: the second finds the names taken and says so.
  std::string out = dir / "shared";
  ASSERT_EQ(Cli("export " + Quote(first) + " --out " + Quote(out)).status, 0);
  CliRun again = Cli("export " + Quote(second) + " --out " + Quote(out) + " --json");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("[2029]"), std::string::npos) << again.err;
  EXPECT_EQ(ReadOutput(again.out).at("written").get<double>(), 0);
  EXPECT_EQ(FilesIn(out), alone[0]);
  // The same document again finds its own files: nothing to do, no failure.
  EXPECT_EQ(Cli("export " + Quote(first) + " --out " + Quote(out)).status, 0);

  // At the same time: each file is whole and one document's, and each
  // record's points file comes from the same document.
  std::string race = dir / "race";
  fs::create_directories(race);
  std::string tool = Quote(kv::test::BinDir() + "/keldravista-cli");
  test::Run("(" + tool + " export " + Quote(first) + " --out " + Quote(race) + " & " + tool +
            " export " + Quote(second) + " --out " + Quote(race) + " & wait) >/dev/null 2>&1");
  std::map<std::string, Bytes> raced = FilesIn(race);
  EXPECT_FALSE(raced.empty());
  for (const auto& [name, bytes] : raced) {
    SCOPED_TRACE(name);
    ASSERT_EQ(name.rfind(".kv-", 0), std::string::npos);  // no temporary file left
    int from = alone[0].count(name) && alone[0][name] == bytes   ? 0
               : alone[1].count(name) && alone[1][name] == bytes ? 1
                                                                 : -1;
    ASSERT_NE(from, -1);
    if (name.ends_with(".csv")) {
      std::string record = name.substr(0, name.size() - 4) + ".sdb";
      ASSERT_TRUE(raced.count(record));
      EXPECT_EQ(raced[record], alone[from][record]);
    }
  }
}

// A folder with room for a few kilobytes: a small tmpfs where we may mount
// one, else a file-size limit, which fails writes the same way.
class FullDisk {
 public:
  explicit FullDisk(const std::string& folder) : folder_(folder) {
    fs::create_directories(folder);
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k,mode=0700") == 0;
  }
  ~FullDisk() {
    if (mounted_) ::umount(folder_.c_str());
  }
  // Shell commands that make the disk full for the tool.
  std::string Before() const { return mounted_ ? "" : "trap '' XFSZ; ulimit -f 8;"; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST(HostileFiles, FullDiskLeavesNoPartialFileAndFails) {
  test::TempDir dir;
  // Records of 16 KB: each .sdb file is larger than the room.
  std::string tiff = PlainTiff(dir, "doc.tif", {"Anna", "Ben"}, R"({"points": 1000, "deflate": false})");
  std::string out = dir / "full";
  FullDisk disk(out);
  CliRun run = Cli("export " + Quote(tiff) + " --out " + Quote(out) + " --json", CliSetup{"", disk.Before(), 60});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("[2029] Failed to store of the signature data!"), std::string::npos) << run.err;
  kitjson::Json json = ReadOutput(run.out);
  EXPECT_EQ(json.at("written").get<double>(), 0);
  EXPECT_TRUE(json.at("files").empty());
  EXPECT_TRUE(FilesIn(out).empty());
}

TEST(HostileFiles, ResultThatCannotBeWrittenFailsTheCommand) {
  test::TempDir dir;
  std::string tiff = PlainTiff(dir, "doc.tif", {"Anna"});
  for (std::string command : {"check", "show"}) {
    SCOPED_TRACE(command);
    CliRun run = Cli(command + " " + Quote(tiff) + " --json >/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  }
}

TEST(HostileNames, ExportNamesFitTheFileSystemAndTheJsonNamesThem) {
  test::TempDir dir;
  const std::string emoji = "\xf0\x9f\x98\x80";  // four bytes in UTF-8
  std::string faces;
  for (int i = 0; i < 70; ++i) faces += emoji;
  struct Case {
    std::string document;  // file name of the document
    std::string field;
  } cases[] = {
      {"doc.pdf", faces},
      {std::string(245, 'd') + ".pdf", "Customer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document.size());
    std::string pdf = test::KitPdf(dir, c.document, R"({"fields": [{"name": ")" + c.field + R"("}]})");
    std::string out = dir / "out";
    fs::remove_all(out);
    CliRun run = Cli("export " + Quote(pdf) + " --out " + Quote(out) + " " + test::SharedKeyArgs() + " --json");
    EXPECT_EQ(run.status, 0) << run.err;
    kitjson::Json json = ReadOutput(run.out);
    EXPECT_EQ(json.at("written").get<double>(), 1);
    const auto& files = json.at("files");
    ASSERT_EQ(files.size(), 2u);
    for (const kitjson::Json& file : files) {
      std::string name = fs::path(file.get<std::string>()).filename().string();
      EXPECT_LE(name.size(), 255u);
      EXPECT_TRUE(name.ends_with("_001.sdb") || name.ends_with("_001.csv")) << name;
      EXPECT_TRUE(fs::exists(file.get<std::string>())) << file.get<std::string>();
    }
  }
}

TEST(HostileNames, DocumentNameThatIsNotUtf8StillNamesTheFilesInJson) {
  test::TempDir dir;
  std::string tiff = PlainTiff(dir, "caf\xe9.tif", {"Anna"});
  CliRun run = Cli("export " + Quote(tiff) + " --out " + Quote(dir / "out") + " --json");
  EXPECT_EQ(run.status, 0) << run.err;
  kitjson::Json json = ReadOutput(run.out);
  const auto& files = json.at("files");
  ASSERT_EQ(files.size(), 2u);
  for (const kitjson::Json& file : files) EXPECT_TRUE(fs::exists(file.get<std::string>())) << file.get<std::string>();
  EXPECT_EQ(FilesIn(dir / "out").size(), 2u);
}

TEST(PrivateExports, ExportFilesAreReadableByTheOwnerOnlyWhateverTheUmask) {
  test::TempDir dir;
  std::string tiff = PlainTiff(dir, "doc.tif", {"Anna"});
  for (const char* umask : {"022", "002", "077"}) {
    SCOPED_TRACE(umask);
    std::string out = dir / (std::string("out") + umask);
    CliRun run = Cli("export " + Quote(tiff) + " --out " + Quote(out),
                     CliSetup{"", std::string("umask ") + umask + ";", 0});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(FilesIn(out).size(), 2u);
    for (const auto& [name, bytes] : FilesIn(out))
      EXPECT_EQ(fs::status(out + "/" + name).permissions(), fs::perms::owner_read | fs::perms::owner_write)
          << name;
  }
}

}  // namespace
}  // namespace kv

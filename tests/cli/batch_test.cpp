// keldravista-cli on several documents and folders: documents found by their
// content, output per document, JSON Lines, export folders per document, the
// batch's exit status, Ctrl+C and documents run in processes of their own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "kitlib/json_text.h"
#include "support/cli_runner.h"
#include "support/demo_documents.h"
#include "support/build_paths.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::Demo;
using test::Quote;

// Each line of `text` parsed as JSON on its own.
std::vector<kitjson::Json> JsonLines(const std::string& text) {
  // A line that does not parse fails the test and is left out, so any count comparison in the
  // caller shows the gap too.
  std::vector<kitjson::Json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::string error;
    auto json = kitjson::ParseJsonText(line, &error);
    EXPECT_TRUE(json.has_value()) << error << ": " << line;
    if (json) lines.push_back(std::move(*json));
  }
  return lines;
}

void Copy(const std::string& from, const std::string& to) {
  // Missing parent folders are created first, and an existing target is overwritten.
  fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// A document whose signatures no longer cover it: check gives 1.
std::string TamperedPdf(const test::TempDir& dir) {
  // The test kit writes tampered.pdf into dir from this JSON description and returns its path.
  return test::KitPdf(dir, "tampered.pdf", R"({"tamper": true, "fields": [{"name": "A", "integrity": "detached"}]})");
}

// Every file below `folder`, by its path below it, with its bytes.
std::map<std::string, Bytes> FilesBelow(const std::string& folder) {
  std::map<std::string, Bytes> files;
  // Keys are relative to folder, so two export folders in different places compare equal when
  // their contents match.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = test::ReadFile(entry.path());
  return files;
}

TEST(Batch, FoldersAreWalkedForDocumentsByContentAndUnreadableFilesAreReported) {
  test::TempDir dir;
  const std::string root = dir / "archive";
  Copy(Demo::Get() / "contract.pdf", root + "/contract.pdf");
  Copy(Demo::Get() / "scan.tif", root + "/scans/scan.tif");
  Copy(Demo::Get() / "contract.pdf", root + "/scans/renamed.bin");  // a PDF all the same
  // A .pdf name whose content is not a PDF: the walk judges by content, so it must leave this file
  // out, just as notes.txt is left out.
  test::WriteFile(root + "/scans/fake.pdf", "a note, whatever its name");
  test::WriteFile(root + "/notes.txt", "minutes");
  // Relative to scans, ".." is the archive folder itself. Following the link would walk forever,
  // and nothing may be reported through it.
  fs::create_directory_symlink("..", root + "/scans/loop");
  // A .pdf link with no target, which is reported with status 2.
  fs::create_symlink("gone.pdf", root + "/scans/dangling.pdf");
  // Unreadable by mode; root reads it all the same.
  Copy(Demo::Get() / "contract.pdf", root + "/locked.pdf");
  ::chmod((root + "/locked.pdf").c_str(), 0);
  // Root can read a file of mode 0, so the expected status depends on the effective user.
  const int lockedStatus = ::geteuid() == 0 ? 0 : 2;

  // Exactly the documents the walk must find, each with its status. This map is also sorted by
  // path, which the text check below relies on.
  const std::map<std::string, int> expected{
      {root + "/contract.pdf", 0},       {root + "/locked.pdf", lockedStatus},
      {root + "/scans/dangling.pdf", 2}, {root + "/scans/renamed.bin", 0},
      {root + "/scans/scan.tif", 0},
  };
  CliRun jsonl = Cli("check -r " + Quote(root) + " --jsonl --jobs 2");
  // 2 because at least one file, the dangling link, could not be read.
  EXPECT_EQ(jsonl.status, 2) << jsonl.err;
  std::map<std::string, int> found;
  for (const kitjson::Json& line : JsonLines(jsonl.out)) {
    // emplace returns false for a document already seen, which would mean it was reported twice.
    EXPECT_TRUE(
        found.emplace(line.at("document").get<std::string>(), static_cast<int>(line.at("status").get<double>()))
            .second)
        << "twice: " << line.at("document").get<std::string>();
    if (line.at("status").get<double>() == 2) {
      // Every document with status 2 must say in its error text that it could not be read.
      EXPECT_NE(line.at("error").get<std::string>().find("cannot read"), std::string::npos);
    }
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(jsonl.err.find('\r'), std::string::npos) << "no progress bar without a terminal";
  // The summary on stderr counts all five documents.
  EXPECT_NE(jsonl.err.find("keldravista-cli: 5 of 5 documents done"), std::string::npos) << jsonl.err;

  // Text comes per document in the order of the walk: names sorted.
  CliRun text = Cli("check -r " + Quote(root) + " --jobs 2");
  std::vector<std::string> headers;
  std::istringstream lines(text.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("==> ", 0) == 0) headers.push_back(line.substr(4, line.size() - 8));
  std::vector<std::string> inOrder;
  // std::map iterates in key order, which is the sorted order the headers must follow.
  for (const auto& [document, status] : expected) inOrder.push_back(document);
  EXPECT_EQ(headers, inOrder);
}

TEST(Batch, TextOfEachDocumentIsItsOwnRunsTextInTheOrderGiven) {
  // scan.tif is given twice: a repeated document runs and prints again rather than being merged.
  const std::vector<std::string> documents{Demo::Get() / "scan.tif", Demo::Get() / "contract.pdf",
                                           Demo::Get() / "scan.tif"};
  std::string args;
  std::string expected;
  for (const std::string& document : documents) {
    CliRun single = Cli("show " + Quote(document) + " " + Demo::Get().KeyArgs());
    ASSERT_EQ(single.status, 0) << single.err;
    // Every section after the first is preceded by an empty line.
    expected += (expected.empty() ? "" : "\n") + ("==> " + document + " <==\n") + single.out;
    args += " " + Quote(document);
  }
  // With three jobs finishing in any order, the text must still come in the order the documents
  // were given.
  CliRun batch = Cli("show" + args + " " + Demo::Get().KeyArgs() + " --jobs 3");
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.out, expected);
}

TEST(Batch, JsonLinesAreTheSingleDocumentsJsonWithItsStatus) {
  test::TempDir dir;
  const std::string note = dir / "note.pdf";
  test::WriteFile(note, "just a note");
  const std::vector<std::string> documents{Demo::Get() / "contract.pdf", Demo::Get() / "scan.tif", note};
  std::map<std::string, std::string> singles;
  std::string args;
  for (const std::string& document : documents) {
    CliRun single = Cli("show " + Quote(document) + " " + Demo::Get().KeyArgs() + " --json");
    // Cuts the single run's JSON just before its last closing brace and appends the status. Each
    // JSON Lines object must equal the result, byte for byte.
    std::string object = single.out.substr(0, single.out.rfind('}'));
    singles[document] = object + ", \"status\": " + std::to_string(single.status) + "}";
    args += " " + Quote(document);
  }
  CliRun run = Cli("show" + args + " " + Demo::Get().KeyArgs() + " --jsonl --jobs 2");
  EXPECT_EQ(run.status, 2) << run.err;  // the note is no document
  std::istringstream in(run.out);
  std::map<std::string, std::string> lines;
  for (std::string line; std::getline(in, line);) {
    std::string error;
    auto json = kitjson::ParseJsonText(line, &error);
    ASSERT_TRUE(json.has_value()) << error << ": " << line;
    // Keyed by document, so the comparison ignores the order in which jobs finish.
    lines[json->at("document").get<std::string>()] = line;
  }
  EXPECT_EQ(lines, singles);

  // --json: one array of the same objects, in the order given.
  CliRun array = Cli("show" + args + " " + Demo::Get().KeyArgs() + " --json");
  kitjson::Json json = test::ReadOutput(array.out);
  ASSERT_EQ(json.size(), documents.size());
  for (std::size_t i = 0; i < documents.size(); ++i) EXPECT_EQ(json[i].at("document").get<std::string>(), documents[i]);
}

TEST(Batch, ExitStatusIsZeroWhenAllGaveZeroTwoWhenAnyCouldNotBeOpenedElseOne) {
  test::TempDir dir;
  const std::string contract = Quote(Demo::Get() / "contract.pdf");
  const std::string scan = Quote(Demo::Get() / "scan.tif");
  const std::string tampered = Quote(TamperedPdf(dir));
  const std::string note = Quote(dir / "note.pdf");
  test::WriteFile(dir / "note.pdf", "just a note");
  // Each case gives the documents and the status the whole batch must end with. The third shows
  // that 2 outranks 1 when both occur.
  struct Case {
    std::string documents;
    int status;
  } cases[] = {
      {contract + " " + scan, 0},
      {contract + " " + tampered, 1},
      {tampered + " " + note + " " + contract, 2},
      {note + " " + dir / "missing.pdf", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.documents);
    // Each document in the batch is run with check.
    CliRun run = Cli("check " + c.documents + " --jobs 2");
    EXPECT_EQ(run.status, c.status) << run.err;
  }
}

TEST(Batch, ExportGivesEachDocumentAFolderOfItsOwnAndReplacesNothing) {
  test::TempDir dir;
  Copy(Demo::Get() / "contract.pdf", dir / "in/a/contract.pdf");
  Copy(Demo::Get() / "contract.pdf", dir / "in/b/contract.pdf");
  Copy(Demo::Get() / "scan.tif", dir / "in/b/scan.tif");
  // What one document's export writes, to compare with.
  const std::string reference = dir / "reference";
  // Each demo document's export, done alone into one folder, serves as the reference for the file
  // sets below.
  for (const char* name : {"contract.pdf", "scan.tif"})
    ASSERT_EQ(Cli("export " + Quote(Demo::Get() / name) + " --out " + Quote(reference) + " " +
                  Demo::Get().KeyArgs()).status, 0);
  std::map<std::string, Bytes> contractFiles, scanFiles;
  for (auto& [name, bytes] : FilesBelow(reference))
    (name.rfind("contract", 0) == 0 ? contractFiles : scanFiles)[name] = bytes;
  ASSERT_EQ(contractFiles.size(), 8u);
  ASSERT_EQ(scanFiles.size(), 6u);

  // A folder of an earlier run is kept as it is.
  const std::string out = dir / "out";
  // A folder already named after the document, so the export must choose another name and leave
  // this one alone.
  fs::create_directories(out + "/contract.pdf");
  test::WriteFile(out + "/contract.pdf/earlier.csv", "earlier");
  const ByteSpan earlier = AsBytes("earlier");
  // One file given directly and one folder walked with -r. Both contract.pdf copies clash with the
  // earlier folder and with each other.
  CliRun run = Cli("export " + Quote(dir / "in/a/contract.pdf") + " " + Quote(dir / "in/b") + " -r --out " +
                   Quote(out) + " " + Demo::Get().KeyArgs() + " --jobs 2");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FilesBelow(out + "/contract.pdf"), (std::map<std::string, Bytes>{{"earlier.csv", Bytes(earlier.begin(), earlier.end())}}));
  // Clashing names get -2 and -3 in the order the inputs were given, skipping the name already
  // taken.
  EXPECT_EQ(FilesBelow(out + "/contract.pdf-2"), contractFiles);  // in/a, given first
  EXPECT_EQ(FilesBelow(out + "/contract.pdf-3"), contractFiles);  // in/b
  EXPECT_EQ(FilesBelow(out + "/scan.tif"), scanFiles);

  // The tree layout keeps the documents' paths below the folder given.
  const std::string tree = dir / "tree";
  // With the tree layout, folders follow the documents' paths below in, so the two contract.pdf
  // copies no longer clash.
  CliRun treeRun = Cli("export -r " + Quote(dir / "in") + " --out " + Quote(tree) + " --layout tree " +
                       Demo::Get().KeyArgs());
  ASSERT_EQ(treeRun.status, 0) << treeRun.err;
  EXPECT_EQ(FilesBelow(tree + "/a/contract.pdf"), contractFiles);
  EXPECT_EQ(FilesBelow(tree + "/b/contract.pdf"), contractFiles);
  EXPECT_EQ(FilesBelow(tree + "/b/scan.tif"), scanFiles);
}

// The tool started in the background, its output into files.
class Background {
 public:
  Background(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    // fork returns 0 in the child, which then turns into the tool. The parent keeps the child's
    // id, or -1 if fork failed.
    pid_ = ::fork();
    if (pid_ == 0) {
      std::vector<std::string> all{kv::test::BinDir() + "/keldravista-cli"};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      // execv takes non-const char pointers. data() on the non-const strings in all gives them,
      // and all lives until the call.
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      // stdin comes from /dev/null, and stdout and stderr go to the given files so that the test
      // can poll them while the tool runs. If execv fails, _exit(127) ends the child without
      // running the test's own exit handling.
      std::freopen("/dev/null", "r", stdin);
      std::freopen(out.c_str(), "w", stdout);
      std::freopen(err.c_str(), "w", stderr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  void Signal(int signal) { ::kill(pid_, signal); }
  // The wait status.
  int Wait() {
    // Blocks until the child ends and returns the raw status for WIFEXITED and WEXITSTATUS.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return status;
  }

 private:
  pid_t pid_;
};

TEST(Batch, CtrlCStopsWithoutHalfWrittenFilesAndSaysWhatWasDone) {
  test::TempDir dir;
  // Enough that a fast machine is still at work when the signal comes.
  constexpr int kDocuments = 120;
  for (int i = 0; i < kDocuments; ++i)
    Copy(Demo::Get() / "contract.pdf", dir / ("in/doc" + std::to_string(100 + i) + ".pdf"));
  const std::string reference = dir / "reference";
  ASSERT_EQ(Cli("export " + Quote(Demo::Get() / "contract.pdf") + " --out " + Quote(reference) + " " +
                Demo::Get().KeyArgs()).status, 0);
  std::map<std::string, Bytes> referenceFiles;  // by the name after "contract.pdf"
  // Each reference name starts with "contract.pdf", 12 characters. What follows is the part every
  // document's export shares.
  for (auto& [name, bytes] : FilesBelow(reference)) referenceFiles[name.substr(12)] = bytes;

  const std::string out = dir / "out";
  // With --jsonl, each finished document adds a line to stdout, which the loop below watches for.
  Background tool({"export", "-r", dir / "in", "--out", out, "--key", Demo::Get() / "operator.p12",
                   "--password-file", Demo::Get() / "operator.password", "--jobs", "2", "--jsonl"},
                  dir / "stdout", dir / "stderr");
  // Stopped once the first document is done.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polls every 5 ms until the first line appears or 60 seconds pass.
  while (test::ReadFile(dir / "stdout").empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  tool.Signal(SIGINT);
  int status = tool.Wait();
  // The tool must catch SIGINT and exit normally with status 1, not be ended by the signal.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 1);

  std::string err(AsText(test::ReadFile(dir / "stderr")));
  std::vector<kitjson::Json> lines = JsonLines(std::string(AsText(test::ReadFile(dir / "stdout"))));
  EXPECT_GE(lines.size(), 1u);
  EXPECT_LT(lines.size(), static_cast<std::size_t>(kDocuments)) << "nothing was stopped";
  // The summary on stderr also reports what was stopped.
  EXPECT_NE(err.find("; stopped: "), std::string::npos) << err;
  // Every file there is whole: the bytes one document's export writes.
  for (auto& [name, bytes] : FilesBelow(out)) {
    std::string file = fs::path(name).filename().string();
    // The part of each output name after the document's ".pdf" finds the reference file it must
    // equal byte for byte.
    auto it = referenceFiles.find(file.substr(file.find(".pdf") + 4));
    ASSERT_NE(it, referenceFiles.end()) << "not an export's file: " << name;
    EXPECT_EQ(bytes, it->second) << name;
  }
  // The documents reported done have all their files.
  for (const kitjson::Json& line : lines) {
    // Documents flagged as stopped were cut off; only the others must have a complete folder.
    if (kitjson::Flag(line, "stopped", false)) continue;
    // The document names are unique here, so each folder is simply out plus the file name.
    std::string folder = out + "/" + fs::path(line.at("document").get<std::string>()).filename().string();
    EXPECT_EQ(FilesBelow(folder).size(), referenceFiles.size()) << folder;
  }
}

TEST(Batch, IsolatedDocumentsGiveTheSameResultsAndOneThatFailsIsReported) {
  const std::string documents = Quote(Demo::Get() / "contract.pdf") + " " + Quote(Demo::Get() / "scan.tif");
  // AddressSanitizer reserves far more address space than any limit allows.
  const bool sanitized = std::string(test::kMemoryCap).empty();
  CliRun inProcess = Cli("check " + documents + " --jsonl --jobs 1");
  CliRun isolated = Cli("check " + documents + " --jsonl --jobs 1 --isolate" +
                        (sanitized ? " --memory-limit 0" : ""));
  EXPECT_EQ(isolated.status, 0) << isolated.err;
  // Running each document in its own process must not change a byte of the JSON Lines output.
  EXPECT_EQ(isolated.out, inProcess.out);

  struct Case {
    std::string limits;
    std::string error;  // what the document's "error" holds
  } cases[] = {
      {std::string("--time-limit 0.001") + (sanitized ? " --memory-limit 0" : ""),
       "took longer than the time limit of 0.001 seconds"},
      {"--memory-limit 8", "its process"},
  };
  for (const Case& c : cases) {
    if (sanitized && c.limits.find("memory") != std::string::npos) continue;
    SCOPED_TRACE(c.limits);
    CliRun run = Cli("check " + documents + " --jsonl --isolate " + c.limits, test::CliSetup{"", "", 120});
    // Both documents fail but each could be opened, so the batch ends with 1, not 2.
    EXPECT_EQ(run.status, 1) << run.err;
    std::vector<kitjson::Json> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << "the batch goes on after a failed document";
    for (const kitjson::Json& line : lines) {
      EXPECT_EQ(line.at("status").get<double>(), 1);
      const std::string error = line.at("error").get<std::string>();
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The summary counts both documents as done and both as having a problem.
    EXPECT_NE(run.err.find("2 of 2 documents done, 2 with a problem"), std::string::npos) << run.err;
  }
}

TEST(Batch, ProgressBarShowsOnATerminal) {
  // script runs the command under a pseudo-terminal, which is what makes the tool draw its
  // progress bar.
  if (test::Run("command -v script >/dev/null") != 0) GTEST_SKIP() << "script is not installed";
  test::TempDir dir;
  const std::string command = Quote(kv::test::BinDir() + "/keldravista-cli") + " check " +
                              Quote(Demo::Get() / "contract.pdf") + " " + Quote(Demo::Get() / "scan.tif") +
                              " >/dev/null";
  std::string shown;
  // -q keeps script quiet, -e passes on the command's exit status and -c names the command. The
  // transcript goes to /dev/null, and what appeared on the terminal is collected in shown.
  EXPECT_EQ(test::Run("script -qec " + Quote(command) + " /dev/null", &shown), 0);
  // The bar's final state follows a carriage return: all twenty cells filled for 2 of 2 documents.
  EXPECT_NE(shown.find("\r[####################] 2/2 documents, 0 failed"), std::string::npos) << shown;
}

}  // namespace
}  // namespace kv

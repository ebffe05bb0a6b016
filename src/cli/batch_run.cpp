/*
 * Runs a batch of documents on a pool of worker threads and prints results while other documents
 * are still running. RunBatch collects the documents and makes every output folder in input order.
 * It then starts workers that take indexes from an atomic counter, run each job, and store the
 * result under a mutex while adding the index to newly. The main thread waits on a condition
 * variable, passes new results to ResultPrinter and updates the progress bar until no worker is
 * running. It then joins the workers, tidies empty folders and prints a summary to standard error.
 */
#include "cli/batch_run.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/batch_job.h"
#include "cli/commands.h"
#include "cli/document_walk.h"
#include "cli/progress_bar.h"
#include "cli/stop_request.h"
#include "cli/out_folders.h"
#include "cli/terminal_text.h"

namespace kv::cli {
namespace {

// Writes the given bytes as they are; fwrite does not stop at an embedded zero byte.
void Write(DocumentOutput::Stream stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream == DocumentOutput::Stream::Out ? stdout : stderr);
}

// Prints the results as they come in: with --jsonl each as it finishes, else
// in input order once every document before it is printed too.
class ResultPrinter {
 public:
  ResultPrinter(const Options& options, const std::vector<FoundDocument>& documents)
      : options_(options), documents_(documents) {}

  // Called with every result that finished since the last call, which is
  // kept in `results` at the document's index.
  void Print(const std::vector<std::optional<DocumentResult>>& results, const std::vector<std::size_t>& newly) {
    if (options_.jsonl) {
      // --jsonl prints in finishing order rather than input order, and each line stands on its
      // own.
      for (std::size_t index : newly) PrintJsonLine(*results[index]);
      return;
    }
    // Printing stops at the first result still missing, and next_ resumes from there. If 0 and 2
    // are done while 1 still runs, only 0 prints; when 1 arrives, 1 and 2 print.
    while (next_ < results.size() && results[next_]) {
      if (options_.json) {
        PrintArrayItem(*results[next_]);
      } else {
        PrintText(documents_[next_], *results[next_]);
      }
      ++next_;
    }
  }

  // Closes the --json array.
  void Finish() {
    if (!options_.json) return;
    // With no items the array is opened and closed at once; otherwise a line feed ends the last
    // item before the closing bracket.
    std::fputs(printedItems_ ? "\n]\n" : "[]\n", stdout);
    std::fflush(stdout);
  }

 private:
  // The document's messages on standard error; the JSON says whose they are,
  // and so does the line's start.
  void PrintErrors(const std::string& document, const DocumentResult& result) {
    for (const DocumentOutput::Chunk& chunk : result.chunks) {
      std::size_t start = 0;
      while (start < chunk.text.size()) {
        std::size_t end = chunk.text.find('\n', start);
        end = end == std::string::npos ? chunk.text.size() : end + 1;
        std::string line = chunk.text.substr(start, end - start);
        // A last line without a line feed gets one, so each message gets its own line, prefixed by
        // the document's name.
        if (line.back() != '\n') line += '\n';
        Write(chunk.stream, PrintableText(document) + ": " + line);
        start = end;
      }
    }
  }

  void PrintJsonLine(const DocumentResult& result) {
    PrintErrors(result.document, result);
    std::printf("%s\n", result.json.c_str());
    std::fflush(stdout);
  }

  void PrintArrayItem(const DocumentResult& result) {
    PrintErrors(result.document, result);
    // The first item opens the array and later items follow a comma. No line feed follows an item,
    // so Finish can close the array after it.
    std::printf("%s\n  %s", printedItems_ ? "," : "[", result.json.c_str());
    printedItems_ = true;
  }

  void PrintText(const FoundDocument& document, const DocumentResult& result) {
    // Error text still buffered from an earlier document is flushed before this document's header.
    std::fflush(stderr);
    std::printf("%s==> %s <==\n", printedItems_ ? "\n" : "", PrintableText(document.path).c_str());
    printedItems_ = true;
    for (const DocumentOutput::Chunk& chunk : result.chunks) {
      // The two streams keep their order where both go to one terminal.
      std::fflush(chunk.stream == DocumentOutput::Stream::Out ? stderr : stdout);
      Write(chunk.stream, chunk.text);
    }
    std::fflush(stdout);
    std::fflush(stderr);
  }

  const Options& options_;
  const std::vector<FoundDocument>& documents_;
  std::size_t next_ = 0;
  bool printedItems_ = false;
};

int BatchStatus(const std::vector<std::optional<DocumentResult>>& results) {
  int status = kExitOk;
  for (const auto& result : results) {
    // A missing result, from a document that never ran because of a stop, counts as a problem.
    int document = result ? result->status : kExitProblem;
    if (document == kExitUsage) return kExitUsage;
    if (document != kExitOk) status = kExitProblem;
  }
  return status;
}

// hardware_concurrency returns 0 when it cannot tell; at least one job is used.
int DefaultJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace

bool IsBatch(const Options& options) {
  if (options.documents.size() > 1 || options.jsonl || options.isolate) return true;
  // Needs at least one document. A single document runs as a batch only when it is a folder.
  return IsFolder(options.documents.front());
}

int RunBatch(const Options& options, const std::optional<SecretText>& password) {
  DocumentList list = CollectDocuments(options.documents, options.recursive);
  if (!list.error.empty()) {
    std::fprintf(stderr, "keldravista-cli: %s\n", list.error.c_str());
    return kExitUsage;
  }
  if (options.out && !MakeOutFolder(*options.out)) return kExitUsage;
  const std::vector<FoundDocument>& documents = list.documents;
  const std::size_t total = documents.size();
  BatchJob job(options, password);
  std::vector<std::string> folders(total);
  std::vector<std::string> folderErrors(total);
  // Folders are made here, in input order and before any worker starts, so unique names follow the
  // input order whatever the finishing order.
  for (std::size_t i = 0; i < total; ++i) folders[i] = job.MakeFolder(documents[i], folderErrors[i]);

  StopRequest stop;
  ProgressBar bar(::isatty(STDERR_FILENO) != 0);
  ResultPrinter printer(options, documents);

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<DocumentResult>> results(total);
  std::vector<std::size_t> newly;
  std::atomic<std::size_t> next{0};
  // No more workers are started than there are documents; with no documents none start, and the
  // wait below ends at its first timeout.
  int workersRunning = static_cast<int>(std::min<std::size_t>(options.jobs.value_or(DefaultJobs()), total));

  auto work = [&] {
    for (;;) {
      // Each index is claimed by exactly one worker. A stop ends a worker before its next
      // document, which leaves the later results empty.
      std::size_t index = next++;
      if (index >= total || StopRequest::Requested()) break;
      DocumentResult result = job.Run(documents[index], folders[index], folderErrors[index]);
      std::lock_guard lock(mutex);
      results[index] = std::move(result);
      newly.push_back(index);
      changed.notify_one();
    }
    std::lock_guard lock(mutex);
    // Counted down under the lock, so the main loop sees the last worker leave.
    --workersRunning;
    changed.notify_one();
  };
  std::vector<std::thread> workers;
  for (int i = workersRunning; i > 0; --i) workers.emplace_back(work);

  int done = 0;
  int failed = 0;
  int leftPartWay = 0;
  bar.Show(0, static_cast<int>(total), 0);
  {
    std::unique_lock lock(mutex);
    for (;;) {
      // Woken by each result, and once a second for the progress bar's clock.
      changed.wait_for(lock, std::chrono::seconds(1));
      // Taking newly under the lock and emptying it hands each index to this loop exactly once.
      std::vector<std::size_t> finished = std::move(newly);
      newly.clear();
      for (std::size_t index : finished) {
        ++done;
        if (results[index]->status != kExitOk) ++failed;
        if (results[index]->stopped) ++leftPartWay;
      }
      if (!finished.empty()) {
        // The bar is cleared before printing, so its line does not mix with the results.
        bar.Clear();
        printer.Print(results, finished);
      }
      bar.Show(done, static_cast<int>(total), failed);
      // newly is drained before this check under the same lock, so results that arrived before the
      // last worker left are already printed.
      if (workersRunning == 0) break;
    }
  }
  for (std::thread& worker : workers) worker.join();
  // Folders of documents that wrote nothing, or never started, go again.
  for (const std::string& folder : folders) job.Tidy(folder);
  bar.Clear();
  printer.Finish();

  // Documents stopped part-way count as not done and are taken out of the problems. With 10
  // documents, 8 finished, 1 of those stopped, and 3 failures in all: 3 are not done, 7 are done,
  // and 2 have a problem.
  const std::size_t notDone = total - static_cast<std::size_t>(done) + static_cast<std::size_t>(leftPartWay);
  std::string summary = Printf("keldravista-cli: %zu of %zu documents done, %d with a problem",
                               total - notDone, total, failed - leftPartWay);
  if (StopRequest::Requested()) summary += Printf("; stopped: %zu not done", notDone);
  std::fprintf(stderr, "%s\n", summary.c_str());
  return BatchStatus(results);
}

}  // namespace kv::cli

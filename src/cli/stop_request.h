#pragma once
// Ctrl+C during a batch: the first one asks the run to stop where it can do so
// cleanly; a second one ends the tool at once, as Ctrl+C does elsewhere.
namespace kv::cli {

class StopRequest {
 public:
  // Catches SIGINT and SIGTERM until destroyed.
  StopRequest();
  ~StopRequest();
  StopRequest(const StopRequest&) = delete;
  StopRequest& operator=(const StopRequest&) = delete;

  // True once the user asked the run to stop; safe from any thread.
  static bool Requested();
};

}  // namespace kv::cli

#include "cli/stop_request.h"

#include <atomic>
#include <csignal>

namespace kv::cli {
namespace {

// Lock-free, so the handler may set it and any thread read it.
std::atomic<bool> gRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
struct sigaction gOldInterrupt{};
struct sigaction gOldTerminate{};

void OnStopSignal(int) { gRequested = true; }

}  // namespace

StopRequest::StopRequest() {
  gRequested = false;
  struct sigaction action{};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The handler goes after the first signal: the second one takes the
  // default action and ends the tool.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &gOldInterrupt);
  sigaction(SIGTERM, &action, &gOldTerminate);
}

StopRequest::~StopRequest() {
  sigaction(SIGINT, &gOldInterrupt, nullptr);
  sigaction(SIGTERM, &gOldTerminate, nullptr);
}

bool StopRequest::Requested() { return gRequested; }

}  // namespace kv::cli

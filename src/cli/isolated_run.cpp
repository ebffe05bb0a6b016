/*
 * Runs one document's command in a child copy of this program and collects its output and how it
 * ended. RunIsolated makes three close-on-exec pipes and writes the whole input into the stdin
 * pipe. It then forks, and ExecChild wires the pipe ends to the child's standard streams, sets its
 * group, death signal and memory limit, and execs. The parent reads stdout and stderr with poll
 * until both close, kills the child once the deadline passes, and reaps it. HowItEnded describes
 * any end other than a timely exit with status 0 to 2.
 */
#include "cli/isolated_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

#include "cli/document_output.h"

namespace kv::cli {
namespace {

// Owns one file descriptor and closes it on destruction or reassignment; a move leaves -1 behind,
// so each descriptor is closed once. The user-declared move members leave the class with no copy
// operations.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }
  ~Fd() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read, write;
};

// Close-on-exec, so that the processes of other jobs never hold its ends.
bool MakePipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read = Fd(fds[0]);
  pipe.write = Fd(fds[1]);
  return true;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(char* const* argv, int in, int out, int err, const IsolationLimits& limits) {
  // Its own process group: Ctrl+C at the terminal reaches the batch, which
  // lets documents in progress finish, and not this process.
  ::setpgid(0, 0);
  // Ends with the batch, should the batch be killed.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (limits.megabytes > 0) {
    // Megabytes are 1024 * 1024 bytes: a limit of 2048 gives 2147483648 bytes, set as both the
    // soft and the hard limit.
    rlim_t bytes = static_cast<rlim_t>(limits.megabytes) * 1024 * 1024;
    struct rlimit memory{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &memory);
  }
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::execv("/proc/self/exe", argv);
  ::_exit(127);
}

std::string HowItEnded(int waitStatus, bool timedOut, const IsolationLimits& limits) {
  // The timeout is tested first because the SIGKILL sent at the deadline would otherwise read as
  // signal 9.
  if (timedOut) return Printf("its process took longer than the time limit of %g seconds", limits.seconds);
  if (WIFSIGNALED(waitStatus)) {
    int signal = WTERMSIG(waitStatus);
    std::string text = Printf("its process was ended by signal %d (%s)", signal, ::strsignal(signal));
    if (limits.megabytes > 0 && (signal == SIGABRT || signal == SIGSEGV || signal == SIGBUS))
      text += Printf(", perhaps for want of memory (limit %lld MB)", limits.megabytes);
    return text;
  }
  int code = WEXITSTATUS(waitStatus);
  // 127 is the status ExecChild's _exit gives when execv fails.
  if (code == 127) return "its process could not be started";
  return Printf("its process ended with the unknown status %d", code);
}

}  // namespace

IsolatedRun RunIsolated(const std::vector<std::string>& args, const std::string& input,
                        const IsolationLimits& limits) {
  IsolatedRun run;
  std::vector<std::string> argvText{"keldravista-cli"};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers stay valid because argvText is not changed again before the exec.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  Pipe in, out, err;
  if (!MakePipe(in) || !MakePipe(out) || !MakePipe(err)) {
    run.failure = Printf("cannot start its process: %s", std::strerror(errno));
    return run;
  }
  // Written before the child starts, so it never blocks: the input (a
  // password's first line) is far smaller than a pipe holds.
  if (!input.empty() && ::write(in.write.get(), input.data(), input.size()) < 0) {
    run.failure = Printf("cannot start its process: %s", std::strerror(errno));
    return run;
  }
  // Closing the parent's write end lets the child read end of file right after the input.
  in.write.Close();

  pid_t pid = ::fork();
  // dup2 clears close-on-exec on the copies, so only the standard streams survive the exec.
  if (pid == 0) ExecChild(argv.data(), in.read.get(), out.write.get(), err.write.get(), limits);
  if (pid < 0) {
    run.failure = Printf("cannot start its process: %s", std::strerror(errno));
    return run;
  }
  // Unless the parent closes its copies of the child's ends, the reads below never see end of
  // file.
  in.read.Close();
  out.write.Close();
  err.write.Close();

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.seconds));
  bool timedOut = false;
  std::array<pollfd, 2> fds{{{out.read.get(), POLLIN, 0}, {err.read.get(), POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    int waitMs = -1;
    if (!timedOut) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        ::kill(pid, SIGKILL);
        timedOut = true;
      } else {
        // Waking at least once a second keeps the deadline checked; after the kill, waitMs stays
        // -1 and poll waits for the pipes to close.
        waitMs = static_cast<int>(std::min<long long>(left, 1000));
      }
    }
    int ready = ::poll(fds.data(), fds.size(), waitMs);
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // POLLHUP and POLLERR are read too, so a closed pipe gives the read of 0 that ends it.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;  // poll skips it from now on
        --open;
      }
    }
  }
  // A process that closed its output may still be running: the deadline
  // holds for it as well.
  int waitStatus = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &waitStatus, WNOHANG);
    // WNOHANG with a 5 ms sleep keeps the deadline checkable while the child still runs.
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (!timedOut && Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      timedOut = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Only statuses 0, 1 and 2 count as results; an exit with 3 becomes the failure "its process
  // ended with the unknown status 3".
  if (!timedOut && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) <= 2) {
    run.status = WEXITSTATUS(waitStatus);
  } else {
    run.failure = HowItEnded(waitStatus, timedOut, limits);
  }
  return run;
}

}  // namespace kv::cli

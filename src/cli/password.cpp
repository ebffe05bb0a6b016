#include "cli/password.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include "base/bytes.h"
#include "base/input_file.h"

namespace kv::cli {
namespace {

constexpr std::size_t kMaxPasswordFileBytes = 64 * 1024;
// A typed password longer than this is cut here.
constexpr std::size_t kMaxPromptedPassword = 4096;

// The terminal as it was before the echo went off, for the signal handler.
struct termios gSavedTerminal;
volatile sig_atomic_t gEchoOff = 0;

void RestoreAndReraise(int signal) {
  if (gEchoOff) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTerminal);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Echo off for its lifetime; an interrupt in between still brings it back.
class EchoOff {
 public:
  EchoOff() {
    if (::tcgetattr(STDIN_FILENO, &gSavedTerminal) != 0) return;
    struct termios quiet = gSavedTerminal;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    quiet.c_lflag |= ECHONL;
    oldInt_ = ::signal(SIGINT, RestoreAndReraise);
    oldTerm_ = ::signal(SIGTERM, RestoreAndReraise);
    gEchoOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (gEchoOff) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTerminal);
    gEchoOff = 0;
    ::signal(SIGINT, oldInt_);
    ::signal(SIGTERM, oldTerm_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  sighandler_t oldInt_ = SIG_DFL;
  sighandler_t oldTerm_ = SIG_DFL;
};

std::string_view FirstLine(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<SecretText> ReadPasswordFile(const std::string& path) {
  // Only a regular file: a FIFO nobody writes would keep us waiting.
  std::optional<Bytes> bytes = ReadRegularFileStart(path, kMaxPasswordFileBytes);
  if (!bytes) return std::nullopt;
  std::string_view text = AsText(*bytes);
  SecretText line(FirstLine(text));
  SecureWipe(*bytes);
  return line;
}

std::optional<SecretText> PromptPassword(const std::string& prompt) {
  if (!::isatty(STDIN_FILENO)) return std::nullopt;
  std::fprintf(stderr, "%s", prompt.c_str());
  std::fflush(stderr);
  EchoOff quiet;
  // Read into a buffer that never reallocates, so no copy is left behind.
  std::string line(kMaxPromptedPassword, '\0');
  std::size_t length = 0;
  for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';)
    if (length < line.size()) line[length++] = static_cast<char>(c);
  if (length > 0 && line[length - 1] == '\r') --length;
  SecretText password(std::string_view(line.data(), length));
  SecureWipe(line);
  return password;
}

}  // namespace kv::cli

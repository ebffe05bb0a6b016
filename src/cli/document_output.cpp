/*
 * Writes a document's text straight to stdout or stderr, or keeps it as chunks in arrival order.
 */
#include "cli/document_output.h"

#include <cstdarg>
#include <cstdio>

namespace kv::cli {

void DocumentOutput::Add(Stream stream, std::string_view text) {
  if (text.empty()) return;
  if (direct_) {
    std::fwrite(text.data(), 1, text.size(), stream == Stream::Out ? stdout : stderr);
    return;
  }
  // Text that follows on the same stream joins the last chunk, so neighbouring chunks always
  // differ in stream.
  if (!chunks_.empty() && chunks_.back().stream == stream) {
    chunks_.back().text.append(text);
  } else {
    chunks_.push_back({stream, std::string(text)});
  }
}

void DocumentOutput::FlushOut() {
  if (direct_) std::fflush(stdout);
}

std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // A va_list cannot be used twice, so a copy is kept for the second call, which writes length
  // characters and the terminator into the resized string.
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  // A format that yields nothing, or fails with a negative length, gives an empty string.
  if (length > 0) {
    text.resize(static_cast<std::size_t>(length));
    std::vsnprintf(text.data(), text.size() + 1, format, again);
  }
  va_end(again);
  return text;
}

}  // namespace kv::cli

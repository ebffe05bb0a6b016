#pragma once
// Where the text of one document's run goes. With one document it is written
// straight to standard output and standard error as it comes; in a batch it
// is kept, in order, until the document's turn to be printed.
#include <string>
#include <string_view>
#include <vector>

namespace kv::cli {

class DocumentOutput {
 public:
  enum class Stream { Out, Err };
  struct Chunk {
    Stream stream;
    std::string text;
  };

  // Written through to the process's own streams.
  static DocumentOutput Direct() { return DocumentOutput(true); }
  // Kept for later.
  static DocumentOutput Kept() { return DocumentOutput(false); }

  void Out(std::string_view text) { Add(Stream::Out, text); }
  void Err(std::string_view text) { Add(Stream::Err, text); }
  // Standard output is flushed when written through; nothing when kept.
  void FlushOut();

  bool direct() const { return direct_; }
  const std::vector<Chunk>& chunks() const { return chunks_; }
  std::vector<Chunk> TakeChunks() { return std::move(chunks_); }

 private:
  explicit DocumentOutput(bool direct) : direct_(direct) {}
  void Add(Stream stream, std::string_view text);

  bool direct_;
  std::vector<Chunk> chunks_;
};

// printf into a string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kv::cli

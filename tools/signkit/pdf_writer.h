#pragma once
// Writes PDF files object by object. Each revision ends with its own xref
// section and trailer; later revisions are incremental updates (/Prev).
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/hex.h"

namespace kv::signkit {

class PdfFile {
 public:
  PdfFile();

  int NewObject() { return nextObject_++; }
  std::size_t Offset() const { return out_.size(); }

  // Starts object `num`; the caller writes its body and calls EndObject.
  void BeginObject(int num);
  void EndObject();
  void Object(int num, std::string_view body) {
    BeginObject(num);
    Write(body);
    EndObject();
  }
  // A stream object; `dict` holds entries besides /Length. Returns the offset
  // of the stream data.
  std::size_t Stream(int num, std::string_view dict, ByteSpan data);

  void Write(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
  void Write(ByteSpan bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

  // Ends the revision: xref of the objects written since the last one, the
  // trailer (with /Prev from the second revision on), startxref and %%EOF.
  void EndRevision(int root, int info, std::string_view id);

  Bytes& bytes() { return out_; }

 private:
  Bytes out_;
  std::map<int, std::size_t> offsets_;  // objects of the open revision
  int nextObject_ = 1;
  std::size_t lastXref_ = 0;
  bool firstRevision_ = true;
};

// A PDF literal string: parentheses and backslashes escaped, nothing else.
std::string PdfLiteral(std::string_view text);
// A PDF hex string, upper-case digits.
std::string PdfHex(ByteSpan bytes);
// A number as PDF writes it (integers without a fraction).
std::string PdfNumber(double v);

}  // namespace kv::signkit

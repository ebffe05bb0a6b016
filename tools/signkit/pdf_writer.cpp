/*
 * Collects a PDF file in memory, object by object, and closes each revision with its own
 * cross-reference section and trailer. BeginObject records where each object starts, keyed by its
 * number, for the revision that is still open. EndRevision turns those offsets into xref
 * subsections, links the revision to the previous one through /Prev, and then clears the offsets.
 * Object numbers come from NewObject and keep counting across revisions, so the trailer's /Size
 * grows with each incremental update. Objects must be written before the EndRevision call that
 * should list them.
 */
#include "pdf_writer.h"

#include <cmath>
#include <cstdio>

namespace kv::signkit {

PdfFile::PdfFile() {
  // The second line marks the file as binary for transfer tools.
  Write("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n");
}

void PdfFile::BeginObject(int num) {
  // The offset is taken before the "N 0 obj" header is written, so the xref entry points at the
  // header itself.
  offsets_[num] = out_.size();
  Write(std::to_string(num) + " 0 obj\n");
}

void PdfFile::EndObject() { Write("\nendobj\n"); }

// /Length counts only `data`, not the newline before "endstream"; the returned offset lets the
// caller find or patch the raw stream bytes later.
std::size_t PdfFile::Stream(int num, std::string_view dict, ByteSpan data) {
  BeginObject(num);
  Write("<< /Length " + std::to_string(data.size()));
  if (!dict.empty()) {
    Write(" ");
    Write(dict);
  }
  Write(" >>\nstream\n");
  std::size_t start = out_.size();
  Write(data);
  Write("\nendstream");
  EndObject();
  return start;
}

void PdfFile::EndRevision(int root, int info, std::string_view id) {
  std::size_t xref = out_.size();
  Write("xref\n");
  // In the first revision, free entry 0 joins the map, so objects 1..5 give a single "0 6"
  // subsection; later revisions get a separate "0 1" head, because the map then holds only the new
  // objects.
  if (firstRevision_) offsets_.emplace(0, 0);
  else Write("0 1\n0000000000 65535 f \n");
  // Consecutive object numbers form one subsection each.
  auto it = offsets_.begin();
  while (it != offsets_.end()) {
    auto end = it;
    int count = 0;
    // This extends the run while numbers stay consecutive: offsets for objects {3, 4, 7} give "3
    // 2" and then "7 1".
    while (end != offsets_.end() && end->first == it->first + count) {
      ++end;
      ++count;
    }
    Write(std::to_string(it->first) + " " + std::to_string(count) + "\n");
    for (; it != end; ++it) {
      char line[32];
      if (it->first == 0) std::snprintf(line, sizeof line, "0000000000 65535 f \n");
      else std::snprintf(line, sizeof line, "%010zu 00000 n \n", it->second);
      Write(line);
    }
  }
  std::string trailer = "trailer\n<< /Size " + std::to_string(nextObject_) + " /Root " + std::to_string(root) + " 0 R";
  if (info > 0) trailer += " /Info " + std::to_string(info) + " 0 R";
  if (!id.empty()) trailer += " /ID [" + std::string(id) + " " + std::string(id) + "]";
  if (!firstRevision_) trailer += " /Prev " + std::to_string(lastXref_);
  trailer += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  Write(trailer);
  lastXref_ = xref;
  firstRevision_ = false;
  // Clearing the map makes the next revision's xref list only the objects written after this
  // point.
  offsets_.clear();
}

std::string PdfLiteral(std::string_view text) {
  std::string out = "(";
  for (char c : text) {
    // All other bytes, newlines included, pass through unchanged.
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

std::string PdfHex(ByteSpan bytes) { return "<" + ToHex(bytes, true) + ">"; }

std::string PdfNumber(double v) {
  // A value within 1e-9 of an integer prints without a fraction (12.0000000001 → "12"); other
  // values print with three decimals (0.5 → "0.500").
  if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace kv::signkit

/*
 * Builds a PDF text from numbered object bodies. Reserve, Set and Add fill a list indexed by
 * object number minus one, AddCatalog lays page, page-tree and catalog objects over reserved
 * numbers, and Build writes every body while noting its byte offset. Without PutInObjectStream,
 * Build ends with a classic cross-reference table and trailer. With it, the chosen objects go into
 * one object stream numbered count+1, and a cross-reference stream numbered count+2 replaces the
 * table and trailer.
 */
#include "support/pdf_builder.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace kv::test {

// Numbers start at 1, so the first call returns 1; the placeholder body "null" stays if Set is
// never called for that number.
int PdfBuilder::Reserve() {
  bodies_.emplace_back("null");
  return static_cast<int>(bodies_.size());
}

// at() throws std::out_of_range for a number that was never reserved.
void PdfBuilder::Set(int number, std::string body) { bodies_.at(number - 1) = std::move(body); }

int PdfBuilder::Add(std::string body) {
  int n = Reserve();
  Set(n, std::move(body));
  return n;
}

void PdfBuilder::PutInObjectStream(std::set<int> numbers, bool compress) {
  in_stream_ = std::move(numbers);
  compress_stream_ = compress;
}

std::string StreamObject(const std::string& dict_entries, const std::string& data) {
  return "<< " + dict_entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
         data + "\nendstream";
}

// compressBound gives the worst-case output size, and the string is then cut to the real length;
// any zlib failure throws.
std::string Deflate(const std::string& data) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
               reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK)
    throw std::runtime_error("compress");
  out.resize(size);
  return out;
}

std::string PdfBuilder::Build(int root) const {
  std::string out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
  const int count = static_cast<int>(bodies_.size());
  std::vector<long> offsets(count + 2, 0);
  auto write_object = [&](int n, const std::string& body) {
    offsets[n] = static_cast<long>(out.size());
    out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
  };
  // Objects meant for the object stream are skipped here, so their offsets stay 0 and are never
  // written as type 1 rows.
  for (int n = 1; n <= count; ++n)
    if (!in_stream_.count(n)) write_object(n, bodies_[n - 1]);

  if (in_stream_.empty()) {
    long xref = static_cast<long>(out.size());
    // Size counts object 0, the head of the free list, and each entry is exactly 20 bytes long, as
    // the table format needs.
    out += "xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (int n = 1; n <= count; ++n) {
      std::snprintf(line, sizeof line, "%010ld 00000 n \n", offsets[n]);
      out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(count + 1) + " /Root " + std::to_string(root) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

  // The object stream, then a cross-reference stream that points into it.
  const int stream_number = count + 1;
  const int xref_number = count + 2;
  std::string header, objects;
  std::map<int, int> index_in_stream;
  // std::set yields ascending numbers, so stream indexes run 0, 1, 2 in number order. For example,
  // objects 3 ("A") and 5 ("B") give the header "3 0 5 2 " and /First 9, which is the header plus
  // its newline.
  for (int n : in_stream_) {
    index_in_stream[n] = static_cast<int>(index_in_stream.size());
    header += std::to_string(n) + " " + std::to_string(objects.size()) + " ";
    objects += bodies_[n - 1] + "\n";
  }
  std::string content = header + "\n" + objects;
  std::string dict = "/Type /ObjStm /N " + std::to_string(in_stream_.size()) + " /First " +
                     std::to_string(header.size() + 1);
  if (compress_stream_) {
    write_object(stream_number, StreamObject(dict + " /Filter /FlateDecode", Deflate(content)));
  } else {
    write_object(stream_number, StreamObject(dict, content));
  }

  offsets.resize(xref_number + 1);
  offsets[xref_number] = static_cast<long>(out.size());
  std::string rows;
  // Each row is 9 bytes, matching /W [1 4 4]: a type byte, then two big-endian 4-byte fields (an
  // offset or stream number, then a generation or index).
  auto row = [&](int type, long a, int b) {
    rows.push_back(static_cast<char>(type));
    for (int k = 3; k >= 0; --k) rows.push_back(static_cast<char>((a >> (8 * k)) & 0xff));
    for (int k = 3; k >= 0; --k) rows.push_back(static_cast<char>((b >> (8 * k)) & 0xff));
  };
  row(0, 0, 65535);
  // The loop reaches xref_number itself, so the cross-reference stream lists its own offset, which
  // is set just above.
  for (int n = 1; n <= xref_number; ++n) {
    auto in = index_in_stream.find(n);
    if (in != index_in_stream.end()) {
      row(2, stream_number, in->second);
    } else {
      row(1, offsets[n], 0);
    }
  }
  std::string xref_dict = "/Type /XRef /Size " + std::to_string(xref_number + 1) +
                          " /W [1 4 4] /Root " + std::to_string(root) + " 0 R";
  long xref_offset = offsets[xref_number];
  out += std::to_string(xref_number) + " 0 obj\n" + StreamObject(xref_dict, rows) + "\nendobj\n";
  out += "startxref\n" + std::to_string(xref_offset) + "\n%%EOF\n";
  return out;
}

// page_numbers[i] must be a reserved number for pages[i]. The page-tree node is reserved after
// them, and the catalog is added last and returned.
int AddCatalog(PdfBuilder& pdf, const std::vector<int>& page_numbers,
               const std::vector<PageSpec>& pages, const std::string& fields) {
  int pages_node = pdf.Reserve();
  std::string kids;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PageSpec& p = pages[i];
    std::string body = "<< /Type /Page /Parent " + std::to_string(pages_node) +
                       " 0 R /MediaBox " + p.box;
    if (p.rotate != 0) body += " /Rotate " + std::to_string(p.rotate);
    if (!p.annots.empty()) body += " /Annots [" + p.annots + "]";
    body += " " + p.extra + " >>";
    pdf.Set(page_numbers[i], body);
    kids += std::to_string(page_numbers[i]) + " 0 R ";
  }
  pdf.Set(pages_node, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                          std::to_string(pages.size()) + " >>");
  return pdf.Add("<< /Type /Catalog /Pages " + std::to_string(pages_node) +
                 " 0 R /AcroForm << /Fields [" + fields + "] >> >>");
}

}  // namespace kv::test

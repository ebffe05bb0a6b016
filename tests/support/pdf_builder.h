#pragma once
// Writes small PDFs from object texts, with exact cross-reference data, so a
// test knows every byte of the file. Objects may go into an object stream.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace kv::test {
class PdfBuilder {
 public:
  // Reserves the next object number.
  int Reserve();
  // Sets the text of an object (everything between "N 0 obj" and "endobj").
  void Set(int number, std::string body);
  int Add(std::string body);
  // These objects are written into one object stream (Flate-compressed when asked).
  void PutInObjectStream(std::set<int> numbers, bool compress = true);

  // The file; the trailer names `root` as the catalog.
  std::string Build(int root) const;

 private:
  std::vector<std::string> bodies_;  // index = number - 1
  std::set<int> in_stream_;
  bool compress_stream_ = true;
};

// "<< dict /Length n >>\nstream\n" data "\nendstream".
std::string StreamObject(const std::string& dict_entries, const std::string& data);
std::string Deflate(const std::string& data);

// A catalog with pages and an AcroForm, for the common case. Each page is
// given its box, rotation and annotation references ("7 0 R 8 0 R").
struct PageSpec {
  std::string box = "[0 0 600 800]";
  int rotate = 0;
  std::string annots;
  std::string extra;  // further page entries, such as a /CropBox
};
// Adds pages and catalog to `pdf`; returns the catalog's number. `fields` is
// the text of the AcroForm's /Fields array content; page objects are numbered
// from `first_page` (they must have been reserved).
int AddCatalog(PdfBuilder& pdf, const std::vector<int>& page_numbers,
               const std::vector<PageSpec>& pages, const std::string& fields);

}  // namespace kv::test

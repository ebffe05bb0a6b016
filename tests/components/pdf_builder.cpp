/*
 * Builds the component tests' fixture PDFs in memory through the shared PdfBuilder.
 * RotatedFieldsDocument first reserves one page object number per rotation, then adds each page's
 * record stream and signature field. It passes the pages, their numbers and the field references
 * to AddCatalog. WriteTemp puts content under the process's temporary folder.
 */
#include "pdf_builder.h"

#include "support/test_files.h"

namespace kv::test {

std::string RotatedFieldsDocument() {
  auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
  PdfBuilder pdf;
  const int rotations[] = {0, 90, 180, 270, -90, 450, 0};
  std::vector<int> page_numbers;
  std::vector<PageSpec> pages;
  std::string fields;
  // The page numbers are reserved before any record or field is added, and AddCatalog fills those
  // objects later from `pages`.
  for (std::size_t i = 0; i < std::size(rotations); ++i) page_numbers.push_back(pdf.Reserve());
  for (std::size_t i = 0; i < std::size(rotations); ++i) {
    int record = pdf.Add(StreamObject("", "record " + std::to_string(i)));
    int field = pdf.Add("<< /FT /Sig /T (f" + std::to_string(i) +
                        ") /Subtype /Widget /Rect [300 250 100 200] /V << /ValdroneSealRecord " +
                        ref(record) + " >> >>");
    PageSpec page;
    page.rotate = rotations[i];
    page.annots = ref(field);
    // Only the seventh entry, index 6 with rotation 0, gets a crop box.
    if (i == 6) page.extra = "/CropBox [50 100 550 700]";
    pages.push_back(page);
    fields += ref(field) + " ";
  }
  return pdf.Build(AddCatalog(pdf, page_numbers, pages, fields));
}

std::string WriteTemp(const std::string& name, const std::string& content) {
  std::string path = ProcessTempDir() / name;
  WriteFile(path, content);
  return path;
}

}  // namespace kv::test

#include "pdf_builder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kv::test {

std::string RotatedFieldsDocument() {
  auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
  PdfBuilder pdf;
  const int rotations[] = {0, 90, 180, 270, -90, 450, 0};
  std::vector<int> page_numbers;
  std::vector<PageSpec> pages;
  std::string fields;
  for (std::size_t i = 0; i < std::size(rotations); ++i) page_numbers.push_back(pdf.Reserve());
  for (std::size_t i = 0; i < std::size(rotations); ++i) {
    int record = pdf.Add(StreamObject("", "record " + std::to_string(i)));
    int field = pdf.Add("<< /FT /Sig /T (f" + std::to_string(i) +
                        ") /Subtype /Widget /Rect [300 250 100 200] /V << /ValdroneSealRecord " +
                        ref(record) + " >> >>");
    PageSpec page;
    page.rotate = rotations[i];
    page.annots = ref(field);
    if (i == 6) page.extra = "/CropBox [50 100 550 700]";
    pages.push_back(page);
    fields += ref(field) + " ";
  }
  return pdf.Build(AddCatalog(pdf, page_numbers, pages, fields));
}

std::string TempDir() {
  // Removed with everything in it when the test program ends.
  struct Folder {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kv_components_" + std::to_string(::getpid())))
                           .string();
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

std::string WriteTemp(const std::string& name, const std::string& content) {
  std::string path = TempDir() + "/" + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

int Run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kv::test

// The document a session's components share, read from its file: opened once
// while held, opened afresh when the file changed; qpdf's input over the file
// against qpdf's own input over the same bytes; pages looked up through the
// page tree against qpdf's page list.
#include <gtest/gtest.h>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cstdio>
#include <random>

#include "components/opened_document.h"
#include "components/pdf_document.h"
#include "components/pdf_file_source.h"
#include "components/qpdf_document_engine.h"
#include "components/shared_documents.h"
#include "pdf_builder.h"

namespace kv {
namespace {

std::string Ref(int n) { return std::to_string(n) + " 0 R"; }

TEST(SharedDocuments, OneOpenedDocumentWhileHeldAFreshOneWhenTheFileChanged) {
  std::string path = test::WriteTemp("shared.pdf", test::RotatedFieldsDocument());
  SharedDocuments documents;
  std::shared_ptr<OpenedDocument> first = documents.Open(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(documents.Open(path), first);
  EXPECT_EQ(first->Pdf(), documents.Open(path)->Pdf());  // parsed once

  // Replaced by another file under the same name: read afresh.
  std::string other = test::WriteTemp("shared-other.pdf", test::RotatedFieldsDocument() + "\n% later\n");
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  std::shared_ptr<OpenedDocument> second = documents.Open(path);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->size(), first->size() + 9);

  // Let go by every holder: the next ask opens it again.
  first.reset();
  second.reset();
  std::shared_ptr<OpenedDocument> third = documents.Open(path);
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->StillAt(path));

  EXPECT_FALSE(documents.Open(test::ProcessTempDir() / "missing.pdf"));
  EXPECT_FALSE(documents.Open(test::ProcessTempDir().path().string()));  // a folder
}

TEST(QpdfDocumentEngine, EngineViewAndSealOfOneSessionShareTheParse) {
  std::string path = test::WriteTemp("share-engine.pdf", test::RotatedFieldsDocument());
  auto documents = std::make_shared<SharedDocuments>();
  QpdfDocumentEngine engine(documents);
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  PdfDocument* parsed = documents->Open(path)->Pdf();
  ASSERT_EQ(engine.LoadFromFile(path), 1);  // loading again keeps the parse
  EXPECT_EQ(documents->Open(path)->Pdf(), parsed);
  EXPECT_EQ(engine.FormFieldCount(), 7);
}

// PdfFileSource must answer qpdf exactly as qpdf's own input over the same
// bytes does, whatever the reads, seeks and line ends, across its windows.
TEST(PdfFileSource, AnswersAsQpdfsOwnInputOverTheSameBytes) {
  std::mt19937 rng(3);
  std::string bytes;
  const char* ends[] = {"\n", "\r\n", "\r", "\n\n\r", ""};
  while (bytes.size() < 200000) {
    bytes.append(rng() % 90, static_cast<char>('a' + rng() % 26));
    bytes += ends[rng() % 5];
  }
  bytes += "\r\n";  // line-end bytes up to the very end
  std::string path = test::WriteTemp("source.bin", bytes);
  auto opened = OpenedDocument::Open(path);
  ASSERT_TRUE(opened && opened->file());
  PdfFileSource ours(*opened->file());
  BufferInputSource theirs("bytes", bytes);

  std::vector<char> a(70000), b(70000);
  for (int step = 0; step < 4000; ++step) {
    SCOPED_TRACE(step);
    switch (rng() % 4) {
      case 0: {
        qpdf_offset_t at = static_cast<qpdf_offset_t>(rng() % (bytes.size() + 10));
        ours.seek(at, SEEK_SET);
        theirs.seek(at, SEEK_SET);
        break;
      }
      case 1: {
        std::size_t n = rng() % 4 == 0 ? 65536 + rng() % 4000 : rng() % 300;
        ASSERT_EQ(ours.read(a.data(), n), theirs.read(b.data(), n));
        ASSERT_EQ(std::string(a.data(), n), std::string(b.data(), n));
        ASSERT_EQ(ours.getLastOffset(), theirs.getLastOffset());
        break;
      }
      case 2:
        ASSERT_EQ(ours.findAndSkipNextEOL(), theirs.findAndSkipNextEOL());
        break;
      default: {
        char c = 0;
        ours.read(&c, 1);
        theirs.read(&c, 1);
        ours.unreadCh(c);
        theirs.unreadCh(c);
        break;
      }
    }
    ASSERT_EQ(ours.tell(), theirs.tell());
  }
  ours.seek(-5, SEEK_END);
  theirs.seek(-5, SEEK_END);
  EXPECT_EQ(ours.tell(), theirs.tell());
  EXPECT_THROW(ours.seek(-1, SEEK_SET), std::runtime_error);
}

// Pages of a tree two levels deep; page i carries field "p<i>" whose widget
// names its page with /P, except where `lying_p` makes field 3's /P name the
// first page, which does not list it.
std::string PageTreeDocument(bool lying_p, bool with_count) {
  test::PdfBuilder pdf;
  int root_pages = pdf.Reserve();
  int left = pdf.Reserve(), right = pdf.Reserve();
  std::vector<int> pages, fields;
  for (int i = 0; i < 6; ++i) pages.push_back(pdf.Reserve());
  for (int i = 0; i < 6; ++i) fields.push_back(pdf.Reserve());
  for (int i = 0; i < 6; ++i) {
    int parent = i < 2 ? left : right;
    pdf.Set(pages[i], "<< /Type /Page /Parent " + Ref(parent) + " /MediaBox [0 0 " +
                          std::to_string(100 + i) + " 200] /Annots [" + Ref(fields[i]) + "] >>");
    int named = lying_p && i == 3 ? pages[0] : pages[i];
    pdf.Set(fields[i], "<< /FT /Sig /T (p" + std::to_string(i) + ") /Subtype /Widget /Rect [1 1 5 5] /P " +
                           Ref(named) + " /V << /Reason (r) >> >>");
  }
  auto count = [&](int n) { return with_count ? " /Count " + std::to_string(n) : std::string(); };
  pdf.Set(left, "<< /Type /Pages /Parent " + Ref(root_pages) + " /Kids [" + Ref(pages[0]) + " " + Ref(pages[1]) +
                    "]" + count(2) + " >>");
  pdf.Set(right, "<< /Type /Pages /Parent " + Ref(root_pages) + " /Kids [" + Ref(pages[2]) + " " +
                     Ref(pages[3]) + " " + Ref(pages[4]) + " " + Ref(pages[5]) + "]" + count(4) + " >>");
  pdf.Set(root_pages, "<< /Type /Pages /Kids [" + Ref(left) + " " + Ref(right) + "]" + count(6) + " >>");
  std::string all;
  for (int f : fields) all += Ref(f) + " ";
  int catalog = pdf.Add("<< /Type /Catalog /Pages " + Ref(root_pages) + " /AcroForm << /Fields [" + all + "] >> >>");
  return pdf.Build(catalog);
}

TEST(PdfDocument, FieldPagesThroughThePageTreeAgreeWithQpdfsPageList) {
  for (bool lying : {false, true}) {
    for (bool counted : {true, false}) {
      SCOPED_TRACE(std::string(lying ? "lying /P" : "true /P") + (counted ? ", counted" : ", no /Count"));
      std::string path = test::WriteTemp("tree.pdf", PageTreeDocument(lying, counted));
      // qpdf's own view: the page whose /Annots lists each widget.
      QPDF reference;
      reference.processFile(path.c_str());
      std::vector<QPDFObjectHandle> pages = reference.getAllPages();
      ASSERT_EQ(pages.size(), 6u);

      auto opened = OpenedDocument::Open(path);
      PdfDocument* doc = opened->Pdf();
      ASSERT_TRUE(doc);
      EXPECT_EQ(doc->PageCount(), 6);
      ASSERT_EQ(doc->fields().size(), 6u);
      for (std::size_t f = 0; f < 6; ++f) {
        std::int32_t page = doc->FieldPage(f);
        ASSERT_GE(page, 1) << f;
        QPDFObjectHandle annots = pages[static_cast<std::size_t>(page) - 1].getKey("/Annots");
        EXPECT_EQ(annots.getArrayItem(0).getKey("/T").getUTF8Value(), "p" + std::to_string(f));
        EXPECT_EQ(doc->Page(page)->box.width, 100 + static_cast<double>(f));
      }
      EXPECT_EQ(doc->Page(7), nullptr);
    }
  }
}

}  // namespace
}  // namespace kv

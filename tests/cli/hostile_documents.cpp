/*
 * Builds hostile inputs for the command-line tests at run time. The PDFs come from PdfBuilder:
 * object numbers are reserved or added first, bodies are set later, and a chosen set of objects is
 * packed into one object stream before Build writes the file. The TIFF is written byte by byte in
 * little-endian order. Ref and the Append helpers format the indirect references and the integers
 * these builders need.
 */
#include "cli/hostile_documents.h"

#include <set>

#include "components/qpdf_pdf_seal.h"
#include "support/kit_documents.h"
#include "support/pdf_builder.h"

namespace kv::test {
namespace {

// Ref(7) gives "7 0 R", an indirect reference with generation zero.
std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

// Writes the low byte first, so 0x012A becomes 2A 01, matching the "II" byte order the TIFF header
// declares.
void AppendU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void AppendU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

// Has the kit sign a one-field PDF, then reads field 0's record back. A failed read is only
// recorded by EXPECT_EQ, so the returned record may be empty.
Bytes KitSealRecord(const TempDir& dir) {
  std::string pdf = KitPdf(dir, "seal.pdf", R"({"fields": [{"name": "S", "method": "seal"}]})");
  Bytes record;
  std::int32_t size = 0;
  QpdfPdfSeal2 seal;
  EXPECT_EQ(seal.GetFieldData(pdf, 0, record, size), kOk);
  return record;
}

std::string SealFieldsPdf(ByteSpan record, int fields, const std::string& info) {
  PdfBuilder pdf;
  // The page number is reserved first so that each field's /P can name it before the page's body
  // exists.
  int page = pdf.Reserve();
  // The record stream is the one object kept out of `compressed`, so it stays a plain top-level
  // stream, and every field's /V names this same object.
  int stream = pdf.Add(StreamObject("/Filter /FlateDecode", Deflate(std::string(AsText(record)))));
  std::string refs;
  std::set<int> compressed = {page};
  for (int i = 0; i < fields; ++i) {
    int field = pdf.Add("<< /FT /Sig /T (Sig" + std::to_string(i) +
                        ") /Subtype /Widget /Rect [100 100 300 150] /P " + Ref(page) +
                        " /V << /Type /Sig /ValdroneSealRecord " + Ref(stream) +
                        " /ValdroneSealInfo (" + info + ") >> >>");
    // refs gathers "n 0 R " for each field and serves as both the page's /Annots and the list
    // passed to AddCatalog.
    refs += Ref(field) + " ";
    compressed.insert(field);
  }
  PageSpec spec;
  spec.annots = refs;
  int catalog = AddCatalog(pdf, {page}, {spec}, refs);
  compressed.insert(catalog);
  compressed.insert(catalog - 1);  // the page tree's root, reserved before the catalog
  pdf.PutInObjectStream(compressed);
  return pdf.Build(catalog);
}

std::string DeeplyNestedInfo(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<a>";
    close += "</a>";
  }
  return "<SIGNATURE_INFO><SIGN_TIME>" + open + "x" + close + "</SIGN_TIME></SIGNATURE_INFO>";
}

// Numbers are reserved in the order catalog, nodes, page, so each node can name its kid and parent
// before it is set. depth must be at least 1, because front() and back() of nodes are read. With
// depth 2, nodes[0] holds nodes[1] and nodes[1] holds the page.
std::string DeepPageTreePdf(int depth) {
  PdfBuilder pdf;
  int catalog = pdf.Reserve();
  std::vector<int> nodes;
  for (int i = 0; i < depth; ++i) nodes.push_back(pdf.Reserve());
  int page = pdf.Reserve();
  std::set<int> all = {catalog, page};
  pdf.Set(catalog, "<< /Type /Catalog /Pages " + Ref(nodes.front()) + " >>");
  for (int i = 0; i < depth; ++i) {
    int kid = i + 1 < depth ? nodes[i + 1] : page;
    std::string parent = i > 0 ? " /Parent " + Ref(nodes[i - 1]) : "";
    // Each node has /Count 1 because exactly one page lies below it.
    pdf.Set(nodes[i], "<< /Type /Pages /Kids [" + Ref(kid) + "] /Count 1" + parent + " >>");
    all.insert(nodes[i]);
  }
  pdf.Set(page, "<< /Type /Page /Parent " + Ref(nodes.back()) + " /MediaBox [0 0 300 200] >>");
  pdf.PutInObjectStream(all);
  return pdf.Build(catalog);
}

std::string ObjectStreamBombPdf(int megabytes) {
  PdfBuilder pdf;
  int page = pdf.Reserve();
  // The size is cast before the shift, so large counts don't overflow int; 2 megabytes gives
  // 2,097,152 blanks.
  int filler = pdf.Add("<< /Filler (" + std::string(static_cast<std::size_t>(megabytes) << 20, ' ') + ") >>");
  int catalog = AddCatalog(pdf, {page}, {PageSpec{}}, "");
  // As in SealFieldsPdf, catalog - 1 is taken as the page tree's root.
  pdf.PutInObjectStream({page, filler, catalog - 1, catalog});
  return pdf.Build(catalog);
}

// The header is "II", 42, then the offset 8 of the first directory, just past the 8 header bytes.
// Each page is one directory followed by its pixel byte and a pad byte.
Bytes OnePixelPagesTiff(int pages) {
  Bytes out = {'I', 'I', 42, 0};
  AppendU32(out, 8);
  constexpr std::uint16_t kEntries = 8;
  // 2 + 8 * 12 + 4 = 102 bytes: entry count, entries, next offset.
  constexpr std::uint32_t kDirectorySize = 2 + kEntries * 12 + 4;
  for (int i = 0; i < pages; ++i) {
    // The first page's directory sits at 8, so its pixel is at 110 and the next directory at 112.
    // Each page adds 104 bytes, and a next offset of 0 ends the chain.
    std::uint32_t pixel = static_cast<std::uint32_t>(out.size()) + kDirectorySize;
    std::uint32_t next = i + 1 < pages ? pixel + 2 : 0;
    AppendU16(out, kEntries);
    // width, height, bits, compression, photometric, strip offset, rows per strip, strip bytes
    const std::uint32_t tags[kEntries][3] = {{256, 3, 1}, {257, 3, 1}, {258, 3, 8},    {259, 3, 1},
                                              {262, 3, 1}, {273, 4, pixel}, {278, 3, 1}, {279, 4, 1}};
    for (const auto& tag : tags) {
      AppendU16(out, static_cast<std::uint16_t>(tag[0]));
      AppendU16(out, static_cast<std::uint16_t>(tag[1]));
      AppendU32(out, 1);
      AppendU32(out, tag[2]);  // a SHORT value sits in the low half, little-endian
    }
    AppendU32(out, next);
    // The grey pixel value, then a pad byte that keeps the next directory on an even offset.
    out.push_back(0x80);
    out.push_back(0);
  }
  return out;
}

std::string SharedKeyArgs() {
  const auto& keys = SharedKeys::Get();
  return "--key " + test::Quote(keys.p12()) + " --password-file " + test::Quote(keys.password());
}

}  // namespace kv::test

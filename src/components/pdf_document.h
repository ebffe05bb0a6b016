#pragma once
// A PDF parsed by qpdf straight from its opened file, with what the document
// engine and the seal component need from it: the pages, the terminal form
// fields in the depth-first order of the AcroForm tree, and the source text
// of a field's value dictionary, read from the file where it is written.
// Nothing here throws; a file qpdf cannot open yields no document.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "components/pdf_source_text.h"

namespace kv {

// A rectangle in the PDF's own frame: lower-left corner and size.
struct PdfBox {
  double left = 0;
  double bottom = 0;
  double width = 0;
  double height = 0;
};

struct PdfPageInfo {
  PdfBox box;                 // crop box, else media box
  std::int32_t rotation = 0;  // 0, 90, 180 or 270, clockwise
  double DisplayedWidth() const { return rotation % 180 == 0 ? box.width : box.height; }
  double DisplayedHeight() const { return rotation % 180 == 0 ? box.height : box.width; }
};

// Where a direct object is written: the indirect object that holds it and the
// keys and array indexes that lead from there.
struct SourceLocator {
  struct Step {
    std::string key;        // a dictionary key such as "/V"; empty for an index
    std::size_t index = 0;  // an array index when key is empty
  };
  int number = 0;  // 0: not known
  int generation = 0;
  std::vector<Step> steps;
  bool known() const { return number > 0; }
};

struct PdfFormField {
  std::string name;            // fully qualified, UTF-8
  std::int32_t kind = 0;       // FormFieldKind
  QPDFObjectHandle value;      // /V, inherited; null when absent
  SourceLocator valueSource;   // where that /V is written
  std::int32_t page = 0;       // page of the first widget, from 1; 0 without one
  std::optional<PdfBox> widget;  // the first widget's /Rect
};

class OpenedDocument;

class PdfDocument {
 public:
  // `source` must outlive the document (it owns it).
  static std::unique_ptr<PdfDocument> Open(const OpenedDocument& source);
  ~PdfDocument();

  bool encrypted() const { return encrypted_; }
  const std::vector<PdfPageInfo>& pages() const { return pages_; }
  const std::vector<PdfFormField>& fields() const { return fields_; }

  // The dictionary written at `where`, rebuilt as "<<\n/Key value\n...>>"
  // from the source bytes with every value verbatim.
  std::optional<std::string> DictionarySource(const SourceLocator& where);

 private:
  explicit PdfDocument(const OpenedDocument& source) : source_(source) {}
  std::optional<std::string_view> ObjectStreamText(int stream);
  // Reads the file's text from the object written at `offset` on into
  // objectText_, long enough to hold the object's whole value; where that
  // value starts in it.
  std::optional<std::size_t> ReadObjectText(std::uint64_t offset, int number, int generation);
  // The source text that holds the object `where` names, and the value's span in it.
  std::optional<std::pair<std::string_view, TextSpan>> Locate(const SourceLocator& where);

  const OpenedDocument& source_;
  std::unique_ptr<QPDF> qpdf_;
  std::uint64_t headerOffset_ = 0;  // junk before the header, which qpdf's offsets leave out
  std::string objectText_;          // the file's text around the object last located
  bool encrypted_ = false;
  std::vector<PdfPageInfo> pages_;
  std::vector<PdfFormField> fields_;
  std::map<QPDFObjGen, QPDFXRefEntry> xref_;
  std::map<int, std::optional<std::string>> object_streams_;
};

// The decoded data of a stream, when decoding succeeds within `limit` bytes.
std::optional<Bytes> ReadStreamData(QPDFObjectHandle stream, std::size_t limit);

// The place of a widget on its page as displayed: points from the displayed
// page's top-left corner, after the page's rotation.
struct DisplayedRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};
DisplayedRect PlaceOnDisplayedPage(const PdfPageInfo& page, const PdfBox& widget);

}  // namespace kv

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
#include <set>
#include <string>
#include <vector>

#include "base/byte_progress.h"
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
  QPDFObjectHandle widgetObject;  // the first widget; its page is looked up when asked for
  std::optional<PdfBox> widget;   // the first widget's /Rect
};

class OpenedDocument;

class PdfDocument {
 public:
  enum class OpenFailure { Unreadable, NeedsPassword, Stopped };

  // `source` must outlive the document (it owns it). Nothing when qpdf cannot
  // read it; `failure` then says why. An encrypted document opens when its
  // user password is empty.
  // The file's reading is reported to `progress`; Stopped when it answered
  // to stop.
  static std::unique_ptr<PdfDocument> Open(const OpenedDocument& source,
                                           OpenFailure* failure = nullptr,
                                           const ByteProgress& progress = {});
  ~PdfDocument();

  bool encrypted() const { return encrypted_; }
  const std::vector<PdfFormField>& fields() const { return fields_; }

  // Pages are read only as far as they are asked for: a document of
  // thousands of pages with a few fields is not read page by page.
  std::int32_t PageCount();
  // The page (from 1) whose /Annots holds the field's first widget; 0 when
  // no page does.
  std::int32_t FieldPage(std::size_t field);
  // Box and rotation of a page (from 1); null for a page the document lacks.
  const PdfPageInfo* Page(std::int32_t page);

  // The dictionary written at `where`, rebuilt as "<<\n/Key value\n...>>"
  // from the source bytes with every value verbatim.
  std::optional<std::string> DictionarySource(const SourceLocator& where);
  // The same for a field's value when that value is a dictionary (not a
  // stream); nothing otherwise. The value is read from its source text only,
  // never parsed by qpdf, except in an encrypted document: its source holds
  // the strings enciphered, so there a value that is or holds a string comes
  // from qpdf's decrypted object, keys and order staying as in the source.
  std::optional<std::string> ValueDictionarySource(std::size_t field);
  // Whether the source text of a field's value dictionary has the entry
  // `key`; nothing when that text cannot be found.
  std::optional<bool> ValueHasKey(std::size_t field, const std::string& key);

  // qpdf's cross-reference table, read once.
  const std::map<QPDFObjGen, QPDFXRefEntry>& Xref();

 private:
  explicit PdfDocument(const OpenedDocument& source) : source_(source) {}
  std::optional<std::string_view> ObjectStreamText(int stream);
  // Reads the file's text from the object written at `offset` on into
  // objectText_, long enough to hold the object's whole value; that value's
  // span in it.
  std::optional<TextSpan> ReadObjectText(std::uint64_t offset, int number, int generation,
                                         std::vector<DictEntry>& entries);
  // A field's value as its source text tells it, read once.
  struct ValueText {
    bool found = false;                // the text was found and is a dictionary
    bool isStream = false;             // ... of a stream
    std::vector<std::string> keys;     // its top-level keys, decoded
    std::string lines;                 // as DictionaryLines gives it
  };
  const ValueText& FieldValueText(std::size_t field);
  // The source text that holds the object `where` names, and the value's
  // span in it; `isStream` tells whether the stream data of an indirect
  // object follows that value.
  struct Located {
    std::string_view text;
    TextSpan span;
    bool isStream = false;
    std::optional<std::vector<DictEntry>> entries;  // of a dictionary, when they came with the span
  };
  std::optional<Located> Locate(const SourceLocator& where);

  // Every page in order, and the page of every annotation: the way when a
  // widget does not name its page.
  void ReadAllPages();
  // The number of the page object `page` in the page tree from its /Parent
  // chain; nothing when the chain does not lead to the root as it should.
  std::optional<std::int32_t> PageNumberOf(QPDFObjectHandle page);

  const OpenedDocument& source_;
  std::unique_ptr<QPDF> qpdf_;
  std::uint64_t headerOffset_ = 0;  // junk before the header, which qpdf's offsets leave out
  std::string objectText_;          // the file's text around the object last located
  bool encrypted_ = false;
  std::vector<PdfFormField> fields_;
  std::vector<std::optional<std::int32_t>> fieldPages_;  // FieldPage's answers, once given
  std::vector<std::optional<ValueText>> fieldValues_;     // FieldValueText's, once read
  std::map<std::int32_t, QPDFObjectHandle> pageObjects_;  // the pages found so far
  std::map<QPDFObjGen, std::optional<std::int32_t>> pageNumbers_;  // PageNumberOf's answers
  std::map<QPDFObjGen, std::set<QPDFObjGen>> pageAnnotations_;      // of the pages asked about
  std::map<std::int32_t, PdfPageInfo> pageInfos_;
  std::optional<std::int32_t> pageCount_;
  bool allPagesRead_ = false;
  std::map<QPDFObjGen, std::int32_t> annotationPages_;  // once all pages are read
  std::optional<std::map<QPDFObjGen, QPDFXRefEntry>> xref_;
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

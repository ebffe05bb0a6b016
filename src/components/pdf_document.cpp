/*
 * Opens a PDF through qpdf and answers callers lazily. Open parses the file, notes any junk before
 * the header, and walks the AcroForm tree once into terminal fields; page numbers, page boxes and
 * value texts are worked out on first request and cached in the member maps. Locate finds an
 * object's source text through qpdf's cross-reference table, either by reading the file around the
 * object's offset or from the decoded object stream, and then follows a SourceLocator's steps down
 * keys and indexes. FieldValueText joins that text with DictionaryLines or, in an encrypted file,
 * DecryptedDictionaryLines.
 */
#include "components/pdf_document.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>

#include "components/document_engine.h"
#include "components/opened_document.h"
#include "components/pdf_decrypted_text.h"
#include "components/pdf_file_source.h"
#include "components/pdf_object_streams.h"
#include "components/pdf_page_tree.h"
#include "components/pdf_source_text.h"

namespace kv {
namespace {

// Bounds on the field tree, against loops and absurd nesting.
constexpr int kMaxFieldDepth = 64;
constexpr std::size_t kMaxFieldNodes = 100000;

// A qpdf pipeline end that collects stream bytes and throws once their total would pass `limit`;
// the throw stops pipeStreamData and is caught in ReadStreamData.
class LimitedBuffer : public Pipeline {
 public:
  explicit LimitedBuffer(std::size_t limit) : Pipeline("limited buffer", nullptr), limit_(limit) {}
  void write(unsigned char const* data, size_t len) override {
    // The size never exceeds the limit, so the subtraction cannot wrap and the test cannot
    // overflow. For example, with limit 10 and 8 bytes held, a write of 3 throws.
    if (len > limit_ - bytes_.size()) throw std::length_error("stream data over the limit");
    bytes_.insert(bytes_.end(), data, data + len);
  }
  void finish() override {}
  Bytes& bytes() { return bytes_; }

 private:
  std::size_t limit_;
  Bytes bytes_;
};

// Reads `size` bytes at `offset` into a string; fewer at the end of the file.
std::optional<std::string> ReadText(const OpenedDocument& source, std::uint64_t offset, std::size_t size) {
  std::string text(size, '\0');
  // A negative count is taken as a failed read, and a short count shrinks the string to what came
  // back.
  std::int64_t n = source.ReadAt(offset, reinterpret_cast<std::uint8_t*>(text.data()), size);
  if (n < 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// Normalises the corners, so a rectangle written with swapped corners such as [100 50 0 0] gives
// left 0, bottom 0, width 100 and height 50.
std::optional<PdfBox> BoxOf(QPDFObjectHandle rect) {
  if (!rect.isRectangle()) return std::nullopt;
  auto r = rect.getArrayAsRectangle();
  PdfBox box;
  box.left = std::min(r.llx, r.urx);
  box.bottom = std::min(r.lly, r.ury);
  box.width = std::fabs(r.urx - r.llx);
  box.height = std::fabs(r.ury - r.lly);
  return box;
}

// Brings /Rotate into 0..359 and keeps only quarter turns. For example, -90 gives 270 and 450
// gives 90, while 45 or a non-integer gives 0.
std::int32_t NormalRotation(QPDFObjectHandle rotate) {
  if (!rotate.isInteger()) return 0;
  long long r = rotate.getIntValue() % 360;
  if (r < 0) r += 360;
  return r % 90 == 0 ? static_cast<std::int32_t>(r) : 0;
}

// Names the indirect object itself, with no steps; a direct object carries ID 0, which leaves the
// locator unknown.
SourceLocator LocatorOf(QPDFObjectHandle object) {
  SourceLocator where;
  where.number = object.getObjectID();
  where.generation = object.getGeneration();
  return where;
}

SourceLocator Extend(const SourceLocator& base, SourceLocator::Step step) {
  // An unknown base stays unknown, so a path with no indirect object at its root yields no locator
  // rather than a wrong one.
  if (!base.known()) return {};
  SourceLocator where = base;
  where.steps.push_back(std::move(step));
  return where;
}

// The locator of `container[key][index]` given the locator of `container`.
SourceLocator ChildLocator(const SourceLocator& container_at, QPDFObjectHandle array,
                           const std::string& key, std::size_t index) {
  // Prefers the nearest indirect object: first the child itself, then the array, and only when
  // both are direct the path from the container through `key` and `index`.
  QPDFObjectHandle child = array.getArrayItem(static_cast<int>(index));
  if (child.isIndirect()) return LocatorOf(child);
  if (array.isIndirect()) return Extend(LocatorOf(array), {"", index});
  return Extend(Extend(container_at, {key, 0}), {"", index});
}

struct FieldNode {
  QPDFObjectHandle object;
  SourceLocator where;
};

// Collects terminal fields depth-first. `chain` holds the current node and its ancestors, so
// inherited entries such as /FT, /Ff and /V come from the nearest holder.
class FieldWalker {
 public:
  // `exists` tells whether the file has an object; see ValueHolder.
  FieldWalker(std::vector<PdfFormField>& out, std::function<bool(QPDFObjGen)> exists)
      : out_(out), exists_(std::move(exists)) {}

  void Walk(QPDFObjectHandle fields, const SourceLocator& fields_at) {
    if (!fields.isArray()) return;
    std::vector<FieldNode> chain;
    int n = fields.getArrayNItems();
    for (int i = 0; i < n; ++i) {
      QPDFObjectHandle kid = fields.getArrayItem(i);
      // Top-level entries of /Fields get their locator here; deeper ones get theirs from
      // ChildLocator in Visit.
      SourceLocator kid_at = kid.isIndirect() ? LocatorOf(kid)
                             : Extend(fields_at, {"", static_cast<std::size_t>(i)});
      Visit({kid, kid_at}, chain, "");
    }
  }

 private:
  static bool IsFieldNode(QPDFObjectHandle kid) {
    // A kid with /T or /Kids is a field; a dictionary with neither is treated as a bare widget.
    return kid.isDictionary() && (kid.hasKey("/T") || kid.hasKey("/Kids"));
  }

  // The nearest of the node and its ancestors that has `key`.
  static FieldNode* Holder(std::vector<FieldNode>& chain, const std::string& key) {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (it->object.hasKey(key)) return &*it;
    return nullptr;
  }

  void Visit(FieldNode node, std::vector<FieldNode>& chain, const std::string& prefix) {
    if (!node.object.isDictionary()) return;
    // `nodes_` counts dictionaries across the whole walk, so once 100000 have been visited every
    // remaining node is skipped.
    if (chain.size() >= kMaxFieldDepth || ++nodes_ > kMaxFieldNodes) return;
    // An indirect node reached a second time, through a loop or a shared kid, is skipped, so each
    // indirect field is listed once.
    if (node.object.isIndirect() && !visited_.insert(node.object.getObjGen()).second) return;

    std::string name = prefix;
    QPDFObjectHandle t = node.object.getKey("/T");
    // Partial names join with dots: prefix "form" and /T "sig1" give "form.sig1". A node without a
    // string /T keeps its parent's name.
    if (t.isString()) name = prefix.empty() ? t.getUTF8Value() : prefix + "." + t.getUTF8Value();

    // The node stays on the chain while its kids are visited and while AddTerminal reads it;
    // pop_back below restores the chain for the siblings.
    chain.push_back(node);
    QPDFObjectHandle kids = node.object.getKey("/Kids");
    bool has_child_fields = false;
    if (kids.isArray()) {
      int n = kids.getArrayNItems();
      // One field kid is enough to make this node non-terminal, and any kids that are only widgets
      // are then passed over.
      for (int i = 0; i < n && !has_child_fields; ++i) has_child_fields = IsFieldNode(kids.getArrayItem(i));
      if (has_child_fields) {
        for (int i = 0; i < n; ++i) {
          QPDFObjectHandle kid = kids.getArrayItem(i);
          if (!IsFieldNode(kid)) continue;
          Visit({kid, ChildLocator(node.where, kids, "/Kids", static_cast<std::size_t>(i))}, chain, name);
        }
      }
    }
    // A node whose kids are all widgets, or which has no kids, is a terminal field.
    if (!has_child_fields) AddTerminal(chain, name, kids);
    chain.pop_back();
  }

  void AddTerminal(std::vector<FieldNode>& chain, const std::string& name, QPDFObjectHandle kids) {
    FieldNode& node = chain.back();
    PdfFormField field;
    field.name = name;
    field.kind = KindOf(chain);

    // The value comes from the nearest node in the chain with /V. Its locator points at the value
    // when that is indirect, else at the holder's /V key.
    if (FieldNode* holder = ValueHolder(chain)) {
      field.value = holder->object.getKey("/V");
      field.valueSource = field.value.isIndirect() ? LocatorOf(field.value)
                                                   : Extend(holder->where, {"/V", 0});
    } else if (kids.isArray()) {
      // Other signing tools write the value on the widget when the field
      // keeps its widget apart.
      for (int i = 0, n = kids.getArrayNItems(); i < n; ++i) {
        QPDFObjectHandle kid = kids.getArrayItem(i);
        if (!kid.isDictionary() || !HasValue(kid)) continue;
        field.value = kid.getKey("/V");
        field.valueSource =
            field.value.isIndirect()
                ? LocatorOf(field.value)
                : Extend(ChildLocator(node.where, kids, "/Kids", static_cast<std::size_t>(i)), {"/V", 0});
        break;
      }
    }

    QPDFObjectHandle widget;
    // The node is its own widget when it carries /Rect or is a Widget annotation; otherwise the
    // first kid is taken and used only if it is a dictionary.
    if (node.object.hasKey("/Rect") || node.object.getKey("/Subtype").isNameAndEquals("/Widget")) {
      widget = node.object;
    } else if (kids.isArray() && kids.getArrayNItems() > 0) {
      widget = kids.getArrayItem(0);
    }
    if (widget.isDictionary()) {
      field.widget = BoxOf(widget.getKey("/Rect"));
      field.widgetObject = widget;
    }
    out_.push_back(std::move(field));
  }

  // Holder(chain, "/V") without reading the value: qpdf's hasKey reads an
  // indirect value to see that it is not null, and a signature field's value
  // is a large dictionary that is read from its source text when asked for.
  // An indirect value counts as present when the file has that object.
  FieldNode* ValueHolder(std::vector<FieldNode>& chain) const {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (HasValue(it->object)) return &*it;
    return nullptr;
  }

  bool HasValue(QPDFObjectHandle node) const {
    QPDFObjectHandle value = node.getKey("/V");
    // A direct /V counts unless it is null; an indirect one counts when the file's object exists,
    // without resolving it.
    return value.isIndirect() ? exists_(value.getObjGen()) : !value.isNull();
  }

  // Both type and flags are inherited. For a button, bit 17 (1 << 16) marks a push button and bit
  // 16 (1 << 15) a radio button; with neither set it is a check box. /Ff 32768 gives a radio
  // button, and 98304 gives a push button because that bit is tested first.
  static std::int32_t KindOf(std::vector<FieldNode>& chain) {
    FieldNode* ft_holder = Holder(chain, "/FT");
    if (ft_holder == nullptr) return kFieldUnknown;
    QPDFObjectHandle ft = ft_holder->object.getKey("/FT");
    if (ft.isNameAndEquals("/Sig")) return kFieldSignature;
    if (ft.isNameAndEquals("/Tx")) return kFieldText;
    if (ft.isNameAndEquals("/Ch")) return kFieldChoice;
    if (!ft.isNameAndEquals("/Btn")) return kFieldUnknown;
    long long flags = 0;
    if (FieldNode* ff_holder = Holder(chain, "/Ff")) {
      QPDFObjectHandle ff = ff_holder->object.getKey("/Ff");
      if (ff.isInteger()) flags = ff.getIntValue();
    }
    if (flags & (1 << 16)) return kFieldPushButton;
    if (flags & (1 << 15)) return kFieldRadioButton;
    return kFieldCheckBox;
  }

  std::vector<PdfFormField>& out_;
  std::function<bool(QPDFObjGen)> exists_;
  std::set<QPDFObjGen> visited_;
  std::size_t nodes_ = 0;
};

// Reads a decimal after blanks and moves `pos` past it. It fails on no digits or on more than 12,
// which keeps the value far inside size_t. For example, "  12 40" read from 0 gives 12 and leaves
// pos at 4.
std::optional<std::size_t> ParseUnsigned(std::string_view text, std::size_t& pos) {
  pos = SkipBlanks(text, pos);
  std::size_t value = 0;
  std::size_t digits = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (++digits > 12) return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(text[pos++] - '0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

// Uses the crop box first, then the media box, then a Letter-sized default; the rotation is
// reduced to a quarter turn.
PdfPageInfo PageInfoOf(QPDFObjectHandle object) {
  QPDFPageObjectHelper page(object);
  PdfPageInfo info;
  if (auto box = BoxOf(page.getCropBox())) {
    info.box = *box;
  } else if (auto media = BoxOf(page.getMediaBox())) {
    info.box = *media;
  } else {
    info.box = {0, 0, 612, 792};  // US Letter, the usual default of readers
  }
  info.rotation = NormalRotation(page.getAttribute("/Rotate", false));
  return info;
}

}  // namespace

PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::Open(const OpenedDocument& source, OpenFailure* failure,
                                               const ByteProgress& progress) {
  // The failure starts as Unreadable, so every early return below reports that unless a later
  // branch replaces it.
  if (failure != nullptr) *failure = OpenFailure::Unreadable;
  if (source.size() == 0) return nullptr;
  std::unique_ptr<PdfDocument> doc(new PdfDocument(source));
  std::shared_ptr<PdfFileSource> input;
  // qpdf turns some failed reads into warnings and goes on: a stop is
  // looked for once it returns, whatever it returned.
  auto stopped = [&input, failure] {
    if (!input || !input->stopped()) return false;
    if (failure != nullptr) *failure = OpenFailure::Stopped;
    return true;
  };
  try {
    // The offset of "%PDF-" within the first 1024 bytes is kept for Locate, which retries object
    // offsets shifted by it.
    if (auto head = ReadText(source, 0, 1024)) {
      std::size_t header = head->find("%PDF-");
      if (header != std::string::npos) doc->headerOffset_ = header;
    }
    doc->qpdf_ = std::make_unique<QPDF>();
    doc->qpdf_->setSuppressWarnings(true);
    // A file is read through PdfFileSource, which reports progress and can be stopped; memory goes
    // to qpdf directly, with neither.
    if (const ReadOnlyFile* file = source.file()) {
      input = std::make_shared<PdfFileSource>(*file, progress);
      doc->qpdf_->processInputSource(input);
    } else {
      ByteSpan bytes = source.memory();
      doc->qpdf_->processMemoryFile("memory", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    QPDF& pdf = *doc->qpdf_;
    // A file whose object streams fail ObjectStreamsWithinBudget is refused, and it reports
    // Unreadable.
    if (!ObjectStreamsWithinBudget(pdf)) return nullptr;
    doc->encrypted_ = pdf.isEncrypted();

    QPDFObjectHandle root = pdf.getRoot();
    QPDFObjectHandle acro = root.getKey("/AcroForm");
    if (acro.isDictionary()) {
      // The AcroForm's locator is its own object, else the /AcroForm key of an indirect root, else
      // unknown; an unknown locator leaves every direct field path unknown too.
      SourceLocator acro_at = acro.isIndirect() ? LocatorOf(acro)
                              : root.isIndirect() ? Extend(LocatorOf(root), {"/AcroForm", 0})
                                                  : SourceLocator{};
      QPDFObjectHandle fields = acro.getKey("/Fields");
      SourceLocator fields_at = fields.isIndirect() ? LocatorOf(fields) : Extend(acro_at, {"/Fields", 0});
      PdfDocument* d = doc.get();
      // The existence test reads the xref table through Xref, which caches it. A raw pointer is
      // captured because `doc` is moved out on return, and the temporary walker ends with this
      // statement.
      FieldWalker(doc->fields_, [d](QPDFObjGen og) { return d->Xref().count(og) > 0; })
          .Walk(fields, fields_at);
    }
    // The per-field caches are sized to the fields found, even when there is no AcroForm, so
    // FieldPage and FieldValueText can index them.
    doc->fieldPages_.resize(doc->fields_.size());
    doc->fieldValues_.resize(doc->fields_.size());
  } catch (const QPDFExc& e) {
    // A stop wins over any other reason; apart from that, only qpdf's password error is told apart
    // from Unreadable.
    if (stopped()) return nullptr;
    if (failure != nullptr && e.getErrorCode() == qpdf_e_password) *failure = OpenFailure::NeedsPassword;
    return nullptr;
  } catch (const std::exception&) {
    stopped();
    return nullptr;
  }
  // This is checked again on success, since qpdf may have turned a stopped read into a warning and
  // finished anyway.
  if (stopped()) return nullptr;
  return doc;
}

void PdfDocument::ReadAllPages() {
  // Runs at most once. The flag is set first, so after a throw the pages found so far stand and
  // their number becomes the count, with no retry.
  if (allPagesRead_) return;
  allPagesRead_ = true;
  // Pages added earlier by FieldPage, and the infos read from them, are dropped and rebuilt in
  // tree order.
  pageObjects_.clear();
  pageInfos_.clear();
  try {
    std::vector<QPDFObjectHandle> pages = CollectPages(*qpdf_);
    pageCount_ = static_cast<std::int32_t>(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const auto number = static_cast<std::int32_t>(i + 1);
      pageObjects_.emplace(number, pages[i]);
      QPDFObjectHandle annots = pages[i].getKey("/Annots");
      if (!annots.isArray()) continue;
      int n = annots.getArrayNItems();
      for (int k = 0; k < n; ++k) {
        QPDFObjectHandle annot = annots.getArrayItem(k);
        // Only indirect annotations are mapped, because a widget is matched by object ID. An
        // annotation listed on several pages keeps the first page, since emplace does not
        // overwrite.
        if (annot.isIndirect()) annotationPages_.emplace(annot.getObjGen(), number);
      }
    }
  } catch (const std::exception&) {
    pageCount_ = static_cast<std::int32_t>(pageObjects_.size());
  }
}

std::int32_t PdfDocument::PageCount() {
  if (!pageCount_) {
    // The page tree's own count, as viewers take it; counted page by page
    // only when the tree does not state a usable one.
    try {
      QPDFObjectHandle count = qpdf_->getRoot().getKey("/Pages").getKey("/Count");
      // A count that is missing, not an integer, zero or beyond the int32 range is ignored, and
      // the pages are counted instead.
      if (count.isInteger() && count.getIntValue() > 0 && count.getIntValue() <= 0x7fffffff)
        pageCount_ = static_cast<std::int32_t>(count.getIntValue());
    } catch (const std::exception&) {
    }
    if (!pageCount_) ReadAllPages();
  }
  return *pageCount_;
}

// Climbs from the page to the root of /Pages, adding at each level the pages in front of the node:
// a subtree kid adds its /Count and a leaf adds 1. For root kids [A with /Count 3, B], with the
// page as B's second kid, B's level adds 1 and the root's adds 3, which gives page 5.
std::optional<std::int32_t> PdfDocument::PageNumberOf(QPDFObjectHandle page) {
  if (!page.isIndirect()) return std::nullopt;
  auto known = pageNumbers_.find(page.getObjGen());
  if (known != pageNumbers_.end()) return known->second;
  // The entry is created before the climb, so any failure, a throw included, is cached as nothing
  // and not tried again.
  std::optional<std::int32_t>& number = pageNumbers_[page.getObjGen()];
  try {
    QPDFObjectHandle root = qpdf_->getRoot().getKey("/Pages");
    if (!root.isIndirect()) return std::nullopt;
    std::int64_t before = 0;  // pages in front of `node` under its parent chain
    QPDFObjectHandle node = page;
    std::set<QPDFObjGen> seen;
    while (node.getObjGen() != root.getObjGen()) {
      // A node seen twice, or a chain deeper than 64 levels, ends the climb without a number.
      if (!seen.insert(node.getObjGen()).second || seen.size() > kMaxFieldDepth) return std::nullopt;
      QPDFObjectHandle parent = node.getKey("/Parent");
      QPDFObjectHandle kids = parent.getKey("/Kids");
      if (!parent.isIndirect() || !kids.isArray()) return std::nullopt;
      bool found = false;
      for (int i = 0, n = kids.getArrayNItems(); i < n && !found; ++i) {
        QPDFObjectHandle kid = kids.getArrayItem(i);
        if (kid.isIndirect() && kid.getObjGen() == node.getObjGen()) {
          found = true;
        } else if (kid.isDictionary() && kid.getKey("/Kids").isArray()) {
          // A subtree in front counts its pages with its /Count.
          QPDFObjectHandle count = kid.getKey("/Count");
          if (!count.isInteger() || count.getIntValue() < 0) return std::nullopt;
          before += count.getIntValue();
        } else if (kid.isDictionary()) {
          before += 1;
        } else {
          return std::nullopt;
        }
        // Beyond 0x7ffffffe, before + 1 would no longer fit an int32.
        if (before > 0x7ffffffe) return std::nullopt;
      }
      // A parent that does not list the node means the /Parent link cannot be followed.
      if (!found) return std::nullopt;
      node = parent;
    }
    number = static_cast<std::int32_t>(before + 1);
  } catch (const std::exception&) {
  }
  return number;
}

std::int32_t PdfDocument::FieldPage(std::size_t field) {
  if (field >= fields_.size()) return 0;
  std::optional<std::int32_t>& known = fieldPages_[field];
  if (known) return *known;
  QPDFObjectHandle widget = fields_[field].widgetObject;
  // Set to 0 before any lookup, so failures and early returns are cached as no page.
  known = 0;
  if (!widget.isIndirect()) return 0;
  try {
    // The page the widget names, when that page lists it among its
    // annotations; else every page's annotations are looked through.
    if (!allPagesRead_) {
      QPDFObjectHandle page = widget.getKey("/P");
      bool listed = false;
      if (page.isIndirect() && page.isDictionary()) {
        // A page's indirect annotations are gathered once into pageAnnotations_ and reused for
        // other widgets that name the same page.
        auto annotations = pageAnnotations_.find(page.getObjGen());
        if (annotations == pageAnnotations_.end()) {
          std::set<QPDFObjGen> indirect;
          QPDFObjectHandle annots = page.getKey("/Annots");
          for (int k = 0, n = annots.isArray() ? annots.getArrayNItems() : 0; k < n; ++k) {
            QPDFObjectHandle annot = annots.getArrayItem(k);
            if (annot.isIndirect()) indirect.insert(annot.getObjGen());
          }
          annotations = pageAnnotations_.emplace(page.getObjGen(), std::move(indirect)).first;
        }
        listed = annotations->second.count(widget.getObjGen()) > 0;
      }
      std::optional<std::int32_t> number = listed ? PageNumberOf(page) : std::nullopt;
      if (number) {
        // The page found is remembered, so Page can read its box without reading every page.
        pageObjects_.emplace(*number, page);
        known = *number;
        return *known;
      }
      // Reached when /P is absent, does not list the widget, or cannot be numbered; the widget is
      // then looked up among every page's annotations.
      ReadAllPages();
    }
    auto at = annotationPages_.find(widget.getObjGen());
    if (at != annotationPages_.end()) known = at->second;
  } catch (const std::exception&) {
  }
  return *known;
}

const PdfPageInfo* PdfDocument::Page(std::int32_t page) {
  if (page < 1) return nullptr;
  auto info = pageInfos_.find(page);
  if (info != pageInfos_.end()) return &info->second;
  auto object = pageObjects_.find(page);
  // A page not yet found triggers the full page read once; after that, a missing number means the
  // document lacks that page.
  if (object == pageObjects_.end()) {
    ReadAllPages();
    object = pageObjects_.find(page);
    if (object == pageObjects_.end()) return nullptr;
  }
  try {
    // A page whose boxes cannot be read gives null and is not cached, so it is tried again on the
    // next call.
    return &pageInfos_.emplace(page, PageInfoOf(object->second)).first->second;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Decodes an object stream once within kMaxObjectStreamBytes and caches the text, or its failure
// as nothing. The returned view points into that cache.
std::optional<std::string_view> PdfDocument::ObjectStreamText(int stream) {
  auto cached = object_streams_.find(stream);
  if (cached == object_streams_.end()) {
    std::optional<std::string> text;
    QPDFObjectHandle object = qpdf_->getObjectByID(stream, 0);
    if (object.isStream()) {
      if (auto data = ReadStreamData(object, kMaxObjectStreamBytes))
        text = std::string(data->begin(), data->end());
    }
    cached = object_streams_.emplace(stream, std::move(text)).first;
  }
  if (!cached->second) return std::nullopt;
  return std::string_view(*cached->second);
}

const std::map<QPDFObjGen, QPDFXRefEntry>& PdfDocument::Xref() {
  // Stored in xref_ on first use, so later lookups reuse it.
  if (!xref_) xref_ = qpdf_->getXRefTable();
  return *xref_;
}

std::optional<PdfDocument::Located> PdfDocument::Locate(const SourceLocator& where) {
  if (!where.known()) return std::nullopt;
  try {
    auto entry = Xref().find(QPDFObjGen(where.number, where.generation));
    if (entry == Xref().end()) return std::nullopt;
    std::string_view text;
    std::optional<TextSpan> span;
    std::vector<DictEntry> entries;
    // Type 1 entries are objects written at a file offset; type 2 entries are objects inside an
    // object stream.
    if (entry->second.getType() == 1) {
      auto offset = entry->second.getOffset();
      if (offset < 0) return std::nullopt;
      span = ReadObjectText(static_cast<std::uint64_t>(offset), where.number, where.generation, entries);
      // qpdf counts offsets from the header when junk precedes it.
      if (!span && headerOffset_ > 0)
        span = ReadObjectText(static_cast<std::uint64_t>(offset) + headerOffset_, where.number,
                              where.generation, entries);
      // `text` views objectText_, so it stays valid only until the next ReadObjectText.
      text = objectText_;
    } else if (entry->second.getType() == 2) {
      int stream = entry->second.getObjStreamNumber();
      QPDFObjectHandle stream_object = qpdf_->getObjectByID(stream, 0);
      if (!stream_object.isStream()) return std::nullopt;
      QPDFObjectHandle dict = stream_object.getDict();
      QPDFObjectHandle n = dict.getKey("/N");
      QPDFObjectHandle first = dict.getKey("/First");
      if (!n.isInteger() || !first.isInteger() || n.getIntValue() < 0 || first.getIntValue() < 0)
        return std::nullopt;
      auto data = ObjectStreamText(stream);
      if (!data) return std::nullopt;
      text = *data;
      std::size_t pos = 0;
      // An object stream opens with /N pairs of object number and offset, with offsets counted
      // from /First. With /First 20, the pair "7 35" puts object 7 at byte 55 of the decoded text.
      for (long long i = 0; i < n.getIntValue(); ++i) {
        auto number = ParseUnsigned(text, pos);
        auto offset = ParseUnsigned(text, pos);
        if (!number || !offset) return std::nullopt;
        if (*number == static_cast<std::size_t>(where.number)) {
          std::size_t at = static_cast<std::size_t>(first.getIntValue());
          // The sum is checked in a form that cannot overflow.
          if (*offset > text.size() || at > text.size() - *offset) return std::nullopt;
          span = ValueSpan(text, at + *offset, &entries);
          break;
        }
      }
    }
    bool isStream = false;
    // Only an object written at a file offset, taken whole, can be followed by stream data.
    if (span && entry->second.getType() == 1) {
      std::size_t after = SkipBlanks(text, span->end);
      isStream = text.compare(after, 6, "stream") == 0;
    }
    // Entries found with the span belong to the object's own value only.
    const bool ownEntries = where.steps.empty() && span && text.compare(span->begin, 2, "<<") == 0;
    for (const auto& step : where.steps) {
      // Each step moves into a direct value, which is never a stream.
      isStream = false;
      if (!span) return std::nullopt;
      if (!step.key.empty()) {
        auto entries = DictionaryEntries(text, *span);
        if (!entries) return std::nullopt;
        span.reset();
        for (const auto& e : *entries)  // the last of repeated keys counts, as in qpdf
          if (DecodeName(e.key.In(text)) == step.key) span = e.value;
      } else {
        auto elements = ArrayElements(text, *span);
        if (!elements || step.index >= elements->size()) return std::nullopt;
        span = (*elements)[step.index];
      }
    }
    if (!span) return std::nullopt;
    Located located{text, *span, isStream, std::nullopt};
    if (ownEntries) located.entries = std::move(entries);
    return located;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The windows run 4096, 16384, 65536 and so on, until one reaches the file's end or
// kMaxObjectStreamBytes; that window is the last try.
std::optional<TextSpan> PdfDocument::ReadObjectText(std::uint64_t offset, int number, int generation,
                                                    std::vector<DictEntry>& entries) {
  // Most objects fit the first read; a long one is read again, larger.
  for (std::size_t window = 4096;; window *= 4) {
    if (offset >= source_.size()) return std::nullopt;
    const std::uint64_t left = source_.size() - offset;
    const bool toTheEnd = window >= left || window >= kMaxObjectStreamBytes;
    auto text = ReadText(source_, offset, static_cast<std::size_t>(std::min<std::uint64_t>(window, left)));
    if (!text) return std::nullopt;
    objectText_ = std::move(*text);
    auto start = ObjectBodyStart(objectText_, 0, number, generation);
    if (!start) return std::nullopt;
    // A value that reaches the end of what was read may go on beyond it, and
    // the keyword behind it must be there to see.
    auto span = ValueSpan(objectText_, *start, &entries);
    // A span ending at least 16 bytes before the window's end leaves room to see what follows it,
    // such as the "stream" keyword Locate checks. Otherwise a larger window is read, unless this
    // one already reached the end.
    if (span && (span->end + 16 <= objectText_.size() || toTheEnd)) return span;
    if (toTheEnd) return std::nullopt;
  }
}

std::optional<std::string> PdfDocument::DictionarySource(const SourceLocator& where) {
  auto found = Locate(where);
  if (!found) return std::nullopt;
  return DictionaryLines(found->text, found->span);
}

// The seal component asks whether each value has a record, and then the
// walk over the fields wants the text of each: both come from one reading.
const PdfDocument::ValueText& PdfDocument::FieldValueText(std::size_t field) {
  // Callers check `field` against fields_.size() first. The slot is filled before reading, so a
  // value whose text is not found is answered from the cache as not found.
  std::optional<ValueText>& known = fieldValues_[field];
  if (known) return *known;
  known.emplace();
  auto found = Locate(fields_[field].valueSource);
  if (!found) return *known;
  // Entries that came with the span are reused; otherwise the span is split into entries, which
  // fails when it is not a dictionary.
  auto entries = found->entries ? std::move(found->entries) : DictionaryEntries(found->text, found->span);
  if (!entries) return *known;
  known->found = true;
  known->isStream = found->isStream;
  for (const auto& e : *entries) known->keys.push_back(DecodeName(e.key.In(found->text)));
  if (!encrypted_) {
    known->lines = DictionaryLines(found->text, *entries);
  } else if (auto lines = DecryptedDictionaryLines(found->text, *entries, fields_[field].value)) {
    known->lines = std::move(*lines);
  } else {
    // When qpdf's decrypted value cannot be rendered, the field counts as not found, so no partly
    // decrypted text is handed on.
    known->found = false;
  }
  return *known;
}

std::optional<std::string> PdfDocument::ValueDictionarySource(std::size_t field) {
  if (field >= fields_.size()) return std::nullopt;
  const ValueText& value = FieldValueText(field);
  // A stream's dictionary text is withheld here, while ValueHasKey still answers for its keys.
  if (!value.found || value.isStream) return std::nullopt;
  return value.lines;
}

std::optional<bool> PdfDocument::ValueHasKey(std::size_t field, const std::string& key) {
  if (field >= fields_.size()) return std::nullopt;
  const ValueText& value = FieldValueText(field);
  if (!value.found) return std::nullopt;
  return std::find(value.keys.begin(), value.keys.end(), key) != value.keys.end();
}

std::optional<Bytes> ReadStreamData(QPDFObjectHandle stream, std::size_t limit) {
  try {
    if (!stream.isStream()) return std::nullopt;
    LimitedBuffer buffer(limit);
    bool filtered = false;
    // Decodes up to qpdf's specialised level. LimitedBuffer's throw past `limit` lands in the
    // catch below and gives nothing.
    if (!stream.pipeStreamData(&buffer, &filtered, 0, qpdf_dl_specialized, true, false))
      return std::nullopt;
    // A filter qpdf cannot undo would hand on the encoded bytes as if decoded.
    if (!filtered && !stream.getDict().getKey("/Filter").isNull()) return std::nullopt;
    return std::move(buffer.bytes());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Moves the widget into the page box's frame, then maps it for the rotation into coordinates whose
// origin is the displayed page's top-left corner, with y running down. Unrotated, a widget at x
// 100, y 700, 50 wide and 20 high on a 612 by 792 page gives left 100, top 72, right 150, bottom
// 92.
DisplayedRect PlaceOnDisplayedPage(const PdfPageInfo& page, const PdfBox& widget) {
  double x = widget.left - page.box.left;
  double y = widget.bottom - page.box.bottom;
  double w = widget.width;
  double h = widget.height;
  double pw = page.box.width;
  double ph = page.box.height;
  switch (page.rotation) {
    case 90:
      return {y, x, y + h, x + w};
    case 180:
      return {pw - x - w, y, pw - x, y + h};
    case 270:
      return {ph - y - h, pw - x - w, ph - y, pw - x};
    // Any rotation other than 90, 180 or 270 is placed as unrotated.
    default:
      return {x, ph - y - h, x + w, ph - y};
  }
}

}  // namespace kv

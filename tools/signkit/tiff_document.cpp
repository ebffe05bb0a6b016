/*
 * Builds a multi-page grey TIFF in which each page can carry signatures. BuildTiff first renders
 * every page: white paper, text-like bars, a frame per signature rectangle and that signature's
 * strokes scaled into it. It then encodes each page's signatures into a binary table. A SHA-256
 * digest of all pixels followed by all tables, and optionally an embedded PDF, go into the first
 * page's directory. The file is written little-endian ("II"): strips first, then each directory,
 * whose trailing link the next page patches, through WriteDirectory.
 */
#include "tiff_document.h"

#include <algorithm>
#include <cmath>

#include "base/input_file.h"
#include "container.h"
#include "field_data.h"
#include "integrity.h"
#include "files.h"
#include "pdf_document.h"
#include "strokes.h"

namespace kv::signkit {
namespace {

// Pages are split into strips of this many rows; a 150-row page gives strips of 64, 64 and 22
// rows.
constexpr std::uint32_t kRowsPerStrip = 64;

void PutU16(Bytes& out, std::uint16_t v) {
  std::uint8_t b[2];
  WriteU16(b, v);
  out.insert(out.end(), b, b + 2);
}
void PutU32(Bytes& out, std::uint32_t v) {
  std::uint8_t b[4];
  WriteU32(b, v);
  out.insert(out.end(), b, b + 4);
}

// A grey page (8 bits, white paper) with a few text-like bars and each
// signature's strokes drawn into its rectangle.
struct Page {
  std::int32_t width, height;
  Bytes pixels;

  // Every pixel starts at 0xff (white), one byte per pixel, stored row by row.
  Page(std::int32_t w, std::int32_t h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0xff) {}

  void Set(std::int64_t x, std::int64_t y, std::uint8_t v) {
    // Points outside the page are silently dropped, so drawing code does not need to clip exactly.
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y * width + x)] = v;
  }
  void Line(double x0, double y0, double x1, double y1, std::uint8_t v) {
    // Clipped to just outside the page, so a huge rectangle costs no more than the page.
    x0 = std::clamp(x0, -1.0, width + 1.0);
    x1 = std::clamp(x1, -1.0, width + 1.0);
    y0 = std::clamp(y0, -1.0, height + 1.0);
    y1 = std::clamp(y1, -1.0, height + 1.0);
    // One sample per pixel along the longer axis, plus endpoints: a line from (0,0) to (10,3) gets
    // 11 steps, which is 12 plotted points.
    int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
      double t = static_cast<double>(i) / steps;
      Set(std::llround(x0 + (x1 - x0) * t), std::llround(y0 + (y1 - y0) * t), v);
    }
  }
  // The rectangle `r` is {x0, y0, x1, y1}; the four edges are drawn as a closed loop.
  void Frame(const std::array<std::int32_t, 4>& r, std::uint8_t v) {
    Line(r[0], r[1], r[2], r[1], v);
    Line(r[2], r[1], r[2], r[3], v);
    Line(r[2], r[3], r[0], r[3], v);
    Line(r[0], r[3], r[0], r[1], v);
  }
  void TextBars() {
    // These are 8-row bars every 22 rows, from y=60 to the top third. The right end is shortened
    // by (y % 3) × 40 pixels: y=60 runs full width, y=82 ends 40 pixels shorter, y=104 ends 80
    // pixels shorter.
    for (std::int32_t y = 60; y + 8 < height / 3; y += 22)
      for (std::int32_t yy = y; yy < y + 8; ++yy)
        for (std::int32_t x = 50; x < width - 50 - (y % 3) * 40; ++x) Set(x, yy, 0xc0);
  }
  void Strokes(const RecordSpec& r, const std::array<std::int32_t, 4>& rect) {
    // Stroke coordinates are scaled by the rectangle size divided by valueC and valueD (at least
    // 1). A rectangle 400 wide with valueC 2000 gives sx 0.2, so x=1000 lands 200 pixels into the
    // rectangle.
    double sx = static_cast<double>(rect[2] - rect[0]) / std::max<int>(r.valueC, 1);
    double sy = static_cast<double>(rect[3] - rect[1]) / std::max<int>(r.valueD, 1);
    for (const Stroke& s : r.strokes)
      for (std::size_t i = 1; i < s.size(); ++i)
        Line(rect[0] + s[i - 1].x * sx, rect[1] + s[i - 1].y * sy, rect[0] + s[i].x * sx, rect[1] + s[i].y * sy, 0x20);
  }
};

std::string Padded(std::string text, std::size_t n) {
  // resize both pads and cuts, so the result is always exactly n bytes.
  text.resize(n, ' ');
  return text;
}

// YYMMDDhhmmss of a signer time.
std::string CompactTime(const std::string& t) { return t.size() == 14 ? t.substr(2) : t; }

// Returns empty bytes when encoding fails or the kind is unknown; only the unknown-kind case sets
// `error` here.
Bytes SignatureData(const TiffSignatureSpec& sig, const KeyPair& pair, const FormatKeySettings& keys, std::string* error) {
  switch (sig.kind) {
    case TiffSignatureKind::Container: {
      ContainerSpec c;
      c.padSerial = sig.signer.padSerial;
      c.machine = sig.signer.machine;
      c.extraTags = {{"TIMESTAMP", DisplayTime(sig.signer.time)},
                     {"PADMODELNUMBER", std::to_string(sig.signer.modelNumber)}};
      Bytes record = EncodeRecord(sig.record, keys);
      return RsaEncryptBlocks(pair, BuildContainer(c, record));
    }
    case TiffSignatureKind::EncryptedRecord:
      return EncryptedRecord(sig.record, pair, keys);
    case TiffSignatureKind::PlainRecord:
      return EncodeRecord(sig.record, keys);
  }
  if (error) *error = "unknown signature kind";
  return {};
}

bool SignatureTable(const TiffPageSpec& page, const KeyPair& pair, const FormatKeySettings& keys, Bytes* table,
                    std::string* error) {
  // Table layout: a u32 count, then for each signature a u32 length and the data, 30 bytes of user
  // and machine, a length byte and up to 50 bytes of "serial|time|model", four u32 rectangle
  // values and a u32 status.
  PutU32(*table, static_cast<std::uint32_t>(page.signatures.size()));
  for (const TiffSignatureSpec& sig : page.signatures) {
    Bytes data = SignatureData(sig, pair, keys, error);
    if (data.empty()) {
      // The generic message is used only when the encoder left no error of its own.
      if (error && error->empty()) *error = "a TIFF signature cannot be encoded";
      return false;
    }
    PutU32(*table, static_cast<std::uint32_t>(data.size()));
    table->insert(table->end(), data.begin(), data.end());
    std::string identity = Padded(sig.signer.user, 15) + Padded(sig.signer.machine, 15);
    table->insert(table->end(), identity.begin(), identity.end());
    std::string time = sig.signer.padSerial + "|" + CompactTime(sig.signer.time) + "|" +
                       std::to_string(sig.signer.modelNumber);
    // Truncating to 50 keeps the text within the 50 bytes that the single length byte in front of
    // it announces.
    if (time.size() > 50) time.resize(50);
    table->push_back(static_cast<std::uint8_t>(time.size()));
    table->insert(table->end(), time.begin(), time.end());
    for (std::int32_t v : sig.rect) PutU32(*table, static_cast<std::uint32_t>(v));
    // Container signatures always report kStatusContainer, whatever status the description gives.
    PutU32(*table, sig.kind == TiffSignatureKind::Container ? kStatusContainer : sig.status);
  }
  return true;
}

struct Entry {
  std::uint16_t tag, type;
  std::uint32_t count;
  Bytes value;  // little-endian bytes of the value
};

// Type codes follow TIFF: 3 SHORT, 4 LONG, 5 RATIONAL (two LONGs) and 7 UNDEFINED bytes.
Entry Short(std::uint16_t tag, std::vector<std::uint16_t> values) {
  Entry e{tag, 3, static_cast<std::uint32_t>(values.size()), {}};
  for (std::uint16_t v : values) PutU16(e.value, v);
  return e;
}
Entry Long(std::uint16_t tag, std::vector<std::uint32_t> values) {
  Entry e{tag, 4, static_cast<std::uint32_t>(values.size()), {}};
  for (std::uint32_t v : values) PutU32(e.value, v);
  return e;
}
Entry Rational(std::uint16_t tag, std::uint32_t num, std::uint32_t den) {
  Entry e{tag, 5, 1, {}};
  PutU32(e.value, num);
  PutU32(e.value, den);
  return e;
}
Entry Undefined(std::uint16_t tag, ByteSpan bytes) {
  return Entry{tag, 7, static_cast<std::uint32_t>(bytes.size()), Bytes(bytes.begin(), bytes.end())};
}

void Align(Bytes& out) {
  if (out.size() % 2) out.push_back(0);
}

// Appends the values that do not fit the entry, then the directory itself;
// returns the directory's offset. `next` is patched by the caller.
std::size_t WriteDirectory(Bytes& out, std::vector<Entry> entries, std::size_t* nextPos) {
  // TIFF requires directory entries in ascending tag order, so they are sorted here, whatever
  // order the caller uses.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
  std::vector<std::uint32_t> valuePos(entries.size(), 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].value.size() <= 4) continue;
    // Out-of-line values and the directory start on even offsets, as TIFF requires for offsets.
    Align(out);
    valuePos[i] = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), entries[i].value.begin(), entries[i].value.end());
  }
  Align(out);
  std::size_t dir = out.size();
  PutU16(out, static_cast<std::uint16_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    PutU16(out, e.tag);
    PutU16(out, e.type);
    PutU32(out, e.count);
    if (e.value.size() <= 4) {
      Bytes inline_value = e.value;
      // Values of four bytes or fewer sit inside the entry, left-justified and zero-filled.
      inline_value.resize(4, 0);
      out.insert(out.end(), inline_value.begin(), inline_value.end());
    } else {
      PutU32(out, valuePos[i]);
    }
  }
  *nextPos = out.size();
  // The next-directory link is written as 0, which ends the chain unless the caller later
  // overwrites it at *nextPos.
  PutU32(out, 0);
  return dir;
}

Bytes EmbeddedPdf(const TiffSpec& spec, const KeyPair& pair, const FormatKeySettings& keys, std::string* error) {
  // A given path is used as it is; an unreadable file yields empty bytes, which BuildTiff treats
  // as failure.
  if (!spec.embedPdfPath.empty()) {
    auto data = ReadRegularFile(spec.embedPdfPath);
    if (!data && error) *error = "cannot read " + spec.embedPdfPath;
    return data ? *data : Bytes{};
  }
  PdfSpec pdf;
  pdf.seed = spec.seed;
  FieldSpec field;
  field.name = "Scan";
  field.integrity.kind = IntegrityKind::Pkcs7Detached;
  // The seed is offset from spec.seed, so the same TIFF seed always produces the same embedded
  // PDF.
  Rng rng(spec.seed + 99);
  field.record.strokes = GenerateStrokes(rng, StrokeShape{});
  pdf.pages.emplace_back();
  pdf.fields.push_back(field);
  return BuildPdf(pdf, pair, keys, error);
}

}  // namespace

Bytes BuildTiff(const TiffSpec& spec, const KeyPair& pair, const FormatKeySettings& keys, std::string* error) {
  std::vector<Bytes> images, tables;
  for (const TiffPageSpec& ps : spec.pages) {
    Page page(ps.width, ps.height);
    page.TextBars();
    for (const TiffSignatureSpec& sig : ps.signatures) {
      page.Frame(sig.rect, 0x90);
      page.Strokes(sig.record, sig.rect);
    }
    images.push_back(std::move(page.pixels));
    Bytes table;
    // A failed table aborts the whole build with empty output; `error` is already set by
    // SignatureTable.
    if (!ps.signatures.empty() && !SignatureTable(ps, pair, keys, &table, error)) return {};
    tables.push_back(std::move(table));
  }

  // Digest: the image data of all pages in strip order, then the tables.
  Bytes digestInput;
  for (const Bytes& img : images) digestInput.insert(digestInput.end(), img.begin(), img.end());
  for (const Bytes& t : tables) digestInput.insert(digestInput.end(), t.begin(), t.end());
  // Pixels are hashed page by page and then tables page by page, in strip order, because the
  // strips are consecutive rows of `images`.
  Bytes digest = Digest("SHA256", digestInput);
  // Flipping one byte gives a digest that cannot match the content.
  if (spec.wrongDigest) digest[0] ^= 0xff;

  Bytes embedded;
  if (spec.embedPdf || !spec.embedPdfPath.empty()) {
    embedded = EmbeddedPdf(spec, pair, keys, error);
    if (embedded.empty()) return {};
  }

  // "II", 42 and a zero first-directory offset; bytes 4..7 are patched once the first directory's
  // position is known.
  Bytes out = {'I', 'I', 42, 0, 0, 0, 0, 0};
  std::size_t linkPos = 4;  // where the offset of the next directory goes
  for (std::size_t p = 0; p < spec.pages.size(); ++p) {
    const TiffPageSpec& ps = spec.pages[p];
    std::vector<std::uint32_t> offsets, counts;
    std::size_t rowBytes = static_cast<std::size_t>(ps.width);
    for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(ps.height); row += kRowsPerStrip) {
      std::uint32_t rows = std::min<std::uint32_t>(kRowsPerStrip, static_cast<std::uint32_t>(ps.height) - row);
      Align(out);
      offsets.push_back(static_cast<std::uint32_t>(out.size()));
      // Each strip's byte count is rows × width, for example 64 × 100 = 6400; the last strip may
      // be shorter.
      counts.push_back(static_cast<std::uint32_t>(rows * rowBytes));
      auto begin = images[p].begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
      out.insert(out.end(), begin, begin + static_cast<std::ptrdiff_t>(rows * rowBytes));
    }
    // Standard tags: subfile type, width, length, 8 bits per sample, no compression, zero is
    // black, strip offsets, one sample, rows per strip, strip byte counts, 100 by 100 resolution
    // per inch, and the page number with the page count.
    std::vector<Entry> entries = {
        Long(254, {2}),  // one page of a multi-page document
        Long(256, {static_cast<std::uint32_t>(ps.width)}),
        Long(257, {static_cast<std::uint32_t>(ps.height)}),
        Short(258, {8}),
        Short(259, {1}),
        Short(262, {1}),
        Long(273, offsets),
        Short(277, {1}),
        Long(278, {kRowsPerStrip}),
        Long(279, counts),
        Rational(282, 100, 1),
        Rational(283, 100, 1),
        Short(296, {2}),
        Short(297, {static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(spec.pages.size())}),
    };
    if (!tables[p].empty()) entries.push_back(Undefined(kTagSignatureTable, tables[p]));
    // The embedded PDF and the digest are attached only to the first page's directory.
    if (p == 0 && !embedded.empty()) entries.push_back(Undefined(kTagEmbeddedPdf, embedded));
    if (p == 0 && spec.digest) entries.push_back(Undefined(kTagDigest, digest));
    std::size_t nextPos = 0;
    std::size_t dir = WriteDirectory(out, std::move(entries), &nextPos);
    // The previous link (the header's at first, then each directory's trailing link) is pointed at
    // this directory, which chains the pages in order.
    WriteU32(&out[linkPos], static_cast<std::uint32_t>(dir));
    linkPos = nextPos;
  }
  return out;
}

}  // namespace kv::signkit

/*
 * Builds a complete signed PDF from a PdfSpec in memory. Builder::Run reserves every object number
 * up front, then writes the catalog, page tree, font, page contents and any scan images. It hashes
 * the joined page contents into documentDigest before writing any field, because the pad-library
 * inputs need that digest. Fields without byte-range integrity get their signature in the first
 * revision. Fields with it are deferred, and each gets its own incremental revision whose byte
 * range is filled and signed once that revision is complete. The document hash, the tamper byte
 * and any appended text come last, in that order.
 */
#include "pdf_document.h"

#include <zlib.h>

#include "base/utf.h"
#include "field_data.h"
#include "pdf_writer.h"

namespace kv::signkit {
namespace {

// Indirect references always use generation 0.
std::string Ref(int num) { return std::to_string(num) + " 0 R"; }

std::string RectText(const std::array<double, 4>& r) {
  return "[" + PdfNumber(r[0]) + " " + PdfNumber(r[1]) + " " + PdfNumber(r[2]) + " " + PdfNumber(r[3]) + "]";
}

// Deflates at level 9 into a buffer of compressBound size; a zlib failure gives an empty result.
Bytes Flate(ByteSpan in) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), 9) != Z_OK) return {};
  out.resize(size);
  return out;
}

// A text string as hex UTF-16BE with a byte-order mark (UTF-8 sequences
// decoded; a byte that starts none widened as Latin-1).
std::string Utf16Hex(std::string_view utf8) {
  std::u16string units;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    std::size_t n = DecodeUtf8(utf8, i, c);
    // A byte that begins no valid UTF-8 sequence is taken as one Latin-1 character, so a lone 0xE9
    // becomes the unit 00 E9.
    if (n == 0) {
      c = static_cast<unsigned char>(utf8[i]);
      n = 1;
    }
    AppendUtf16(units, c);
    i += n;
  }
  // FE FF is the big-endian byte-order mark that marks a PDF text string as UTF-16.
  Bytes out = {0xfe, 0xff};
  for (char16_t unit : units) {
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
    out.push_back(static_cast<std::uint8_t>(unit));
  }
  return PdfHex(out);
}

// Grey noise for a scanned page: incompressible, so the file is as large as
// the image, and the same for the same seed.
Bytes ScanNoise(std::uint64_t seed, std::size_t size) {
  Bytes out(size);
  std::uint64_t x = seed * 0x9e3779b97f4a7c15ull + 1;
  // Each xorshift step gives eight bytes, lowest first. A size that is not a multiple of 8 uses
  // only part of the last step, so 10 bytes take two steps and two bytes of the second.
  for (std::size_t i = 0; i < size; i += 8) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    for (std::size_t k = 0; k < 8 && i + k < size; ++k) out[i + k] = static_cast<std::uint8_t>(x >> (8 * k));
  }
  return out;
}

// Holds the inputs by reference along with the file being written. Run fills the object numbers
// and vectors and the helpers read them, so Run must set them before it calls WriteField or
// WriteSignature.
struct Builder {
  Builder(const PdfSpec& s, const KeyPair& p, const FormatKeySettings& k, std::string* e)
      : spec(s), pair(p), formatKeys(k), error(e) {}

  const PdfSpec& spec;
  const KeyPair& pair;
  const FormatKeySettings& formatKeys;
  std::string* error;
  PdfFile pdf;
  int catalog = 0, pages = 0, font = 0, info = 0;
  std::vector<int> pageObjs, contentObjs, scanObjs, fieldObjs;
  std::string id;
  std::size_t tamperPos = 0;
  Bytes documentDigest;  // SHA-256 of the page contents, sealed by the pad-library method

  // Keeps only the first error, so a message set deeper down (EncryptFieldData also gets `error`)
  // is not overwritten by the field-level one.
  bool Fail(std::string text) {
    if (error && error->empty()) *error = std::move(text);
    return false;
  }

  std::string PageContent(int page) {
    const PageSpec& ps = spec.pages[static_cast<std::size_t>(page)];
    std::string s;
    // The scan image is drawn first and scaled to the whole page, so the text and field boxes lie
    // on top of it.
    if (ps.scanWidth > 0)
      s += "q " + PdfNumber(ps.width) + " 0 0 " + PdfNumber(ps.height) + " 0 0 cm /Scan Do Q\n";
    s += "BT /F1 18 Tf 56 " + PdfNumber(ps.height - 64) + " Td (Contract - page " + std::to_string(page + 1) +
                    ") Tj ET\n";
    s += "BT /F1 10 Tf 56 " + PdfNumber(ps.height - 90) +
         " Td (The parties sign below. Every signature field holds an encrypted pen record.) Tj ET\n";
    for (const FieldSpec& f : spec.fields) {
      if (f.page != page + 1) continue;
      double w = f.rect[2] - f.rect[0], h = f.rect[3] - f.rect[1];
      s += "0.4 G 0.8 w " + PdfNumber(f.rect[0]) + " " + PdfNumber(f.rect[1]) + " " + PdfNumber(w) + " " +
           PdfNumber(h) + " re S\n";
      // Each field's name is printed 10 units below the lower edge of its box.
      s += "BT /F1 8 Tf " + PdfNumber(f.rect[0]) + " " + PdfNumber(f.rect[1] - 10) + " Td " + PdfLiteral(f.name) +
           " Tj ET\n";
    }
    return s;
  }

  // The /V dictionary of a field. Writes the record stream first when the
  // field belongs to the PDF component; `slot` receives the byte-range room.
  bool WriteSignature(const FieldSpec& f, int sigObj, ByteRangeSlot* slot, bool* hasSlot) {
    *hasSlot = false;
    std::string cipheredEntry, sealEntries;
    if (f.method == Method::Seal) {
      // The record stream is a separate object and is written before BeginObject opens the
      // signature dictionary, which then refers to it.
      Bytes record = EncryptedRecord(f.record, pair, formatKeys);
      if (record.empty()) return Fail("field " + f.name + ": the record cannot be encrypted");
      int streamObj = pdf.NewObject();
      if (f.sealStreamFlate) pdf.Stream(streamObj, "/Filter /FlateDecode", Flate(record));
      else pdf.Stream(streamObj, "", record);
      std::string xml = SignatureInfoXml(f);
      sealEntries = "/ValdroneSealRecord " + Ref(streamObj) + "\n/ValdroneSealInfo " +
                    (f.sealInfoUtf16 ? Utf16Hex(xml) : PdfLiteral(xml)) + "\n";
    } else {
      // The pad-library inputs are a label made from the seed and field name, together with
      // documentDigest, so Run must have computed the digest first.
      PadLibraryInputs sd2{"signkit-sd2-" + std::to_string(spec.seed) + "-" + f.name, documentDigest};
      Bytes data = EncryptFieldData(f, pair, formatKeys, sd2, error);
      if (data.empty()) return Fail("field " + f.name + ": the data cannot be encrypted");
      cipheredEntry = CipheredDataEntry(f.value, data) + "\n";
    }

    pdf.BeginObject(sigObj);
    pdf.Write("<<\n/Type /Sig\n");
    if (f.integrity.kind == IntegrityKind::None) {
      pdf.Write("/Filter /Valdrone.Seal\n");
    } else {
      pdf.Write("/Filter /" + IntegrityFilter(f.integrity) + "\n/SubFilter /" + IntegritySubFilter(f.integrity) + "\n");
      if (f.integrity.kind == IntegrityKind::CertRaw) {
        std::string cert = ToHex(CertificateDer(pair), true);
        // The size given is that of the written string: the hex digits plus the two angle
        // brackets.
        pdf.Write("/Certsize (" + std::to_string(cert.size() + 2) + ")\n/Cert <" + cert + ">\n");
      }
      // Sign once ahead to learn the exact length of the value.
      Bytes probe = IntegrityContents(f.integrity, pair, formatKeys, AsBytes("probe"), SignerTime(f.signer.time));
      if (probe.empty()) return Fail("field " + f.name + ": the signature value cannot be made");
      *slot = WriteByteRangeEntries(pdf, probe.size());
      *hasSlot = true;
    }
    const Signer& s = f.signer;
    // The name falls back to the user when no display name is given.
    pdf.Write("/M " + PdfLiteral(PdfDate(s.time)) + "\n/Name " + PdfLiteral(s.name.empty() ? s.user : s.name) +
              "\n/Reason " + PdfLiteral(s.reason) + "\n/Location " + PdfLiteral(s.location) + "\n");
    pdf.Write(cipheredEntry);
    pdf.Write(sealEntries);
    if (f.method != Method::Seal) {
      std::string xml = XmlInfoText(f);
      if (!xml.empty()) pdf.Write("/" + f.xmlinfoKey + " " + PdfLiteral(xml) + "\n");
      if (f.method == Method::PadLibrary) pdf.Write("/prop_SDVersion (11)\n");
    }
    pdf.Write(">>");
    pdf.EndObject();
    return true;
  }

  // Pages in the spec are numbered from 1, hence page - 1. A sigObj of 0 writes the field without
  // /V, for an unsigned field or one not yet signed.
  void WriteField(std::size_t i, int sigObj) {
    const FieldSpec& f = spec.fields[i];
    std::string body = "<< /Type /Annot /Subtype /Widget /FT /Sig /F 4 /T " + PdfLiteral(f.name) + " /Rect " +
                       RectText(f.rect) + " /P " + Ref(pageObjs[static_cast<std::size_t>(f.page - 1)]);
    if (sigObj > 0) body += " /V " + Ref(sigObj);
    pdf.Object(fieldObjs[i], body + " >>");
  }

  void WriteInfo() {
    std::string body = "<< /Producer (Keldravista signkit) /Title (Signed contract)";
    // Reserves 128 characters of room after the hash key for the document hash filled at the end.
    if (spec.ownHash) body += " /valdroneCrypt (" + std::string(128, '0') + ")";
    pdf.Object(info, body + " >>");
  }

  bool Run(Bytes* out) {
    catalog = pdf.NewObject();
    pages = pdf.NewObject();
    font = pdf.NewObject();
    info = pdf.NewObject();
    for (std::size_t i = 0; i < spec.pages.size(); ++i) {
      pageObjs.push_back(pdf.NewObject());
      contentObjs.push_back(pdf.NewObject());
      scanObjs.push_back(spec.pages[i].scanWidth > 0 ? pdf.NewObject() : 0);
    }
    for (std::size_t i = 0; i < spec.fields.size(); ++i) fieldObjs.push_back(pdf.NewObject());
    // The file ID is the MD5 of a text made from the seed, so the same seed always yields the same
    // ID.
    Bytes idBytes = Digest("MD5", AsBytes("signkit-" + std::to_string(spec.seed)));
    id = PdfHex(idBytes);

    std::string fields;
    for (int obj : fieldObjs) fields += (fields.empty() ? "" : " ") + Ref(obj);
    pdf.Object(catalog, "<< /Type /Catalog /Pages " + Ref(pages) + " /AcroForm << /Fields [" + fields +
                            "] /SigFlags 3 >> >>");
    std::string kids;
    for (int obj : pageObjs) kids += (kids.empty() ? "" : " ") + Ref(obj);
    pdf.Object(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageObjs.size()) + " >>");
    pdf.Object(font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::string contents;
    for (std::size_t p = 0; p < spec.pages.size(); ++p) {
      const PageSpec& ps = spec.pages[p];
      std::string annots;
      for (std::size_t i = 0; i < spec.fields.size(); ++i)
        if (spec.fields[i].page == static_cast<int>(p) + 1) annots += (annots.empty() ? "" : " ") + Ref(fieldObjs[i]);
      std::string body = "<< /Type /Page /Parent " + Ref(pages) + " /MediaBox [0 0 " + PdfNumber(ps.width) + " " +
                         PdfNumber(ps.height) + "] /Resources << /Font << /F1 " + Ref(font) + " >>" +
                         (scanObjs[p] > 0 ? " /XObject << /Scan " + Ref(scanObjs[p]) + " >>" : "") +
                         " >> /Contents " + Ref(contentObjs[p]);
      if (ps.rotate != 0) body += " /Rotate " + std::to_string(ps.rotate);
      if (!annots.empty()) body += " /Annots [" + annots + "]";
      pdf.Object(pageObjs[p], body + " >>");
      std::string content = PageContent(static_cast<int>(p));
      contents += content;
      // tamperPos is the offset Stream returns plus the position of "Contract" within page 1's
      // content text.
      std::size_t start = pdf.Stream(contentObjs[p], "", AsBytes(content));
      // A tampered copy changes the C of "Contract" on page 1.
      if (p == 0) tamperPos = start + content.find("Contract");
      if (scanObjs[p] > 0) {
        pdf.Stream(scanObjs[p],
                   "/Type /XObject /Subtype /Image /Width " + std::to_string(ps.scanWidth) + " /Height " +
                       std::to_string(ps.scanHeight) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                   ScanNoise(spec.seed + p, std::size_t{ps.scanWidth} * ps.scanHeight));
      }
    }

    // Computed from the joined page texts before the field loop, because WriteSignature passes it
    // to the pad-library method.
    documentDigest = Digest("SHA256", AsBytes(contents));

    // Fields signed over byte ranges each get an incremental update, so that
    // every signature covers the file as it stood when it was made.
    std::vector<std::size_t> later;
    for (std::size_t i = 0; i < spec.fields.size(); ++i) {
      const FieldSpec& f = spec.fields[i];
      // Unsigned and deferred fields are written now without /V; each deferred one is written
      // again with its /V in its own revision below.
      if (f.method == Method::Unsigned) {
        WriteField(i, 0);
      } else if (f.integrity.kind != IntegrityKind::None) {
        WriteField(i, 0);
        later.push_back(i);
      } else {
        int sigObj = pdf.NewObject();
        ByteRangeSlot slot;
        bool hasSlot = false;
        if (!WriteSignature(f, sigObj, &slot, &hasSlot)) return false;
        WriteField(i, sigObj);
      }
    }
    // When there is both a document hash and at least one deferred signature, the info dictionary
    // holding the hash room is held back to a final revision after all signatures.
    bool infoLast = spec.ownHash && !later.empty();
    if (!infoLast) WriteInfo();
    pdf.EndRevision(catalog, info, id);

    for (std::size_t i : later) {
      const FieldSpec& f = spec.fields[i];
      int sigObj = pdf.NewObject();
      ByteRangeSlot slot;
      bool hasSlot = false;
      if (!WriteSignature(f, sigObj, &slot, &hasSlot)) return false;
      WriteField(i, sigObj);
      // The revision is closed before FillByteRange, so the ranges cover the file exactly as this
      // revision leaves it.
      pdf.EndRevision(catalog, info, id);
      // The time is read once and captured by the lambda, so the same signing time is used as for
      // the probe.
      std::time_t when = SignerTime(f.signer.time);
      bool ok = FillByteRange(pdf.bytes(), slot, [&](ByteSpan data) {
        return IntegrityContents(f.integrity, pair, formatKeys, data, when);
      });
      if (!ok) return Fail("field " + f.name + ": signing failed");
    }
    if (infoLast) {
      WriteInfo();
      pdf.EndRevision(catalog, info, id);
    }
    // The hash is filled after every signature, so its value covers the filled /Contents strings.
    if (spec.ownHash && !FillOwnHash(pdf.bytes(), formatKeys)) return Fail("the document hash cannot be written");
    // Tampering happens after the signatures and the hash are in place, so the changed byte no
    // longer matches them.
    if (spec.tamper) pdf.bytes()[tamperPos] = 'K';  // "Contract" becomes "Kontract"
    // The appended text lies after the final revision and outside every signed range.
    if (!spec.appendAfter.empty()) pdf.Write(spec.appendAfter);
    *out = std::move(pdf.bytes());
    return true;
  }
};

}  // namespace

// An empty result means failure, with the first error in `error`.
Bytes BuildPdf(const PdfSpec& spec, const KeyPair& pair, const FormatKeySettings& formatKeys, std::string* error) {
  Builder b(spec, pair, formatKeys, error);
  Bytes out;
  if (!b.Run(&out)) return {};
  return out;
}

}  // namespace kv::signkit

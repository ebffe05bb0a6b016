/*
 * Tests QpdfDocumentEngine's reading of form fields from generated PDFs. It checks names, types,
 * pages and value text in tree order across five file layouts, and checks that value text parses
 * in qpdf back to the same object. It also covers rectangles on rotated pages in both coordinate
 * origins, refusal of unreadable or password-locked files, and termination on looping or very deep
 * field trees. FormDocument builds the shared fixture, and kExpectedFields lists what the engine
 * must report for each field number, starting at 1.
 */
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include "components/field_rectangle.h"
#include "components/qpdf_document_engine.h"
#include "pdf_builder.h"

namespace kv {
namespace {

using test::PdfBuilder;

// Writes an indirect reference to object n with generation 0.
std::string Ref(int n) { return std::to_string(n) + " 0 R"; }

// Written the way hand-made and kit-made files look: irregular blanks, a
// comment, escapes, Base64 inside angle brackets.
const char kSignatureSource[] =
    "<</Type /Sig/Filter/Adobe.PPKLite\n"
    "  /SubFilter /adbe.pkcs7.detached % the kit's comment\n"
    "  /ByteRange [0 1000 2000 500]\n"
    "  /Contents <3082AB00ff>\n"
    "  /Name (J\\366rg \\(Test\\))\n"
    "  /M(D:20240101120000+01'00')\n"
    "  /CipheredData <SGVsbG8+/w==>\n"
    "  /XMLInfo (<METHOD_INFO>RSA</METHOD_INFO>)\n"
    "  /Build << /App << /Name /Kit /REx (1.0) >> >>\n"
    ">>";

// The text expected back for Signature1: the source dictionary put one key per line in source
// order, with the comment dropped and a space after /M, while strings, hex and the nested /Build
// dictionary stay byte for byte.
const char kSignatureLines[] =
    "<<\n"
    "/Type /Sig\n"
    "/Filter /Adobe.PPKLite\n"
    "/SubFilter /adbe.pkcs7.detached\n"
    "/ByteRange [0 1000 2000 500]\n"
    "/Contents <3082AB00ff>\n"
    "/Name (J\\366rg \\(Test\\))\n"
    "/M (D:20240101120000+01'00')\n"
    "/CipheredData <SGVsbG8+/w==>\n"
    "/XMLInfo (<METHOD_INFO>RSA</METHOD_INFO>)\n"
    "/Build << /App << /Name /Kit /REx (1.0) >> >>\n"
    ">>";

// kBrokenXref ends the file with a startxref offset of 17, and kLeadingJunk puts text before the
// header, so the reader must cope with wrong offsets; both object-stream layouts pack the same
// signature objects.
enum class Layout { kPlain, kObjectStream, kRawObjectStream, kBrokenXref, kLeadingJunk };

// Fields, depth-first: name, Signature1, form.sig2, form.sub.sig3,
// form.direct, btn.push, btn.radio, btn.check, and a choice field named "Ä".
// qpdf itself reads Base64 in angle brackets as a broken hex string; files
// that qpdf's tools must process cleanly get true hex there (`clean_hex`).
std::string FormDocument(Layout layout, bool clean_hex = false) {
  std::string signature = kSignatureSource;
  // 14 is the length of the Base64 token being replaced with hex text.
  if (clean_hex) signature.replace(signature.find("<SGVsbG8+/w==>"), 14, "<48656c6c6f>");
  PdfBuilder pdf;
  int page1 = pdf.Reserve();
  int page2 = pdf.Reserve();
  int name = pdf.Add("<< /FT /Tx /T (name) /V (John Smith) /Subtype /Widget /Rect [10 10 110 30] >>");
  int value1 = pdf.Add(signature);
  int sig1 = pdf.Add("<< /FT /Sig /T (Signature1) /V " + Ref(value1) +
                     " /Subtype /Widget /Rect [100 200 300 250] >>");
  // Reserving the nodes of the form subtree first lets parents and kids refer to each other's
  // numbers in both directions before any of them is written.
  int form = pdf.Reserve();
  int sig2 = pdf.Reserve();
  int widget2 = pdf.Reserve();
  int sub = pdf.Reserve();
  int sig3 = pdf.Reserve();
  // The last kid is written directly inside the array.
  pdf.Set(form, "<< /T (form) /Kids [" + Ref(sig2) + " " + Ref(sub) +
                    " << /FT /Sig /T (direct) /V <</Reason (deep)/M (x)>> >>] >>");
  // sig2 has no /Rect of its own; its page comes through the widget kid that page 1 lists, and its
  // /Reason holds an escaped parenthesis that must come back verbatim.
  pdf.Set(sig2, "<< /FT /Sig /T (sig2) /Parent " + Ref(form) + " /Kids [" + Ref(widget2) +
                    "] /V <</Filter/Adobe.PPKLite /Contents <abcd>/Reason (direct \\) value)>> >>");
  pdf.Set(widget2, "<< /Type /Annot /Subtype /Widget /Parent " + Ref(sig2) + " /Rect [20 700 220 760] >>");
  pdf.Set(sub, "<< /T (sub) /Parent " + Ref(form) + " /Kids [" + Ref(sig3) + "] >>");
  // sig3 has a /Rect but no page lists it in /Annots, so its expected page is 0.
  pdf.Set(sig3, "<< /FT /Sig /T (sig3) /Parent " + Ref(sub) + " /Subtype /Widget /Rect [0 0 10 10] >>");
  int btn = pdf.Reserve();
  // The kids inherit /FT /Btn from btn, and /Ff picks the kind: 65536 gives a push button, 32768 a
  // radio button, and no flags a check box.
  int push = pdf.Add("<< /T (push) /Parent " + Ref(btn) + " /Ff 65536 /Rect [0 0 1 1] >>");
  int radio = pdf.Add("<< /T (radio) /Parent " + Ref(btn) + " /Ff 32768 /Rect [0 0 1 1] >>");
  int check = pdf.Add("<< /T (check) /Parent " + Ref(btn) + " /V /Yes /Rect [0 0 1 1] >>");
  pdf.Set(btn, "<< /FT /Btn /T (btn) /Kids [" + Ref(push) + " " + Ref(radio) + " " + Ref(check) + "] >>");
  // The name is a hex UTF-16 string with a byte-order mark, so the engine must convert it to UTF-8
  // to match the expected name.
  int choice = pdf.Add("<< /FT /Ch /T <FEFF00C4> /V (b) /Rect [0 0 1 1] >>");

  // Page 1 lists the name field and sig2's widget, and page 2 lists Signature1.
  std::vector<test::PageSpec> pages(2);
  pages[0].annots = Ref(name) + " " + Ref(widget2);
  pages[1].annots = Ref(sig1);
  int root = test::AddCatalog(pdf, {page1, page2}, pages,
                              Ref(name) + " " + Ref(sig1) + " " + Ref(form) + " " + Ref(btn) + " " +
                                  Ref(choice));
  // Only the signature objects go into the object stream; the text, button and choice fields stay
  // as plain objects.
  if (layout == Layout::kObjectStream || layout == Layout::kRawObjectStream)
    pdf.PutInObjectStream({value1, sig1, form, sig2, widget2}, layout == Layout::kObjectStream);
  std::string file = pdf.Build(root);
  if (layout == Layout::kBrokenXref) {
    // Everything after the last startxref is cut, so the cross-reference table can no longer be
    // reached through it.
    std::size_t at = file.rfind("startxref\n");
    file = file.substr(0, at) + "startxref\n17\n%%EOF\n";
  }
  // The junk shifts every byte offset in the file by its length.
  if (layout == Layout::kLeadingJunk) file = "some mail header\n\n" + file;
  return file;
}

// The answers the FormField methods must give for one field number; page 0 means no page lists the
// field.
struct ExpectedField {
  const char* name;
  std::int32_t type;
  std::int32_t page;
  std::string value;
};

// Listed depth-first; form.direct shows that a kid written inline inside /Kids still counts as a
// field.
const ExpectedField kExpectedFields[] = {
    {"name", kFieldText, 1, "John Smith"},
    {"Signature1", kFieldSignature, 2, kSignatureLines},
    {"form.sig2", kFieldSignature, 1,
     "<<\n/Filter /Adobe.PPKLite\n/Contents <abcd>\n/Reason (direct \\) value)\n>>"},
    {"form.sub.sig3", kFieldSignature, 0, ""},  // unsigned, on no page
    {"form.direct", kFieldSignature, 0, "<<\n/Reason (deep)\n/M (x)\n>>"},
    {"btn.push", kFieldPushButton, 0, ""},
    {"btn.radio", kFieldRadioButton, 0, ""},
    {"btn.check", kFieldCheckBox, 0, "Yes"},
    {"\xc3\x84", kFieldChoice, 0, "b"},
};

class FormFields : public testing::TestWithParam<Layout> {};

// Every layout must give the same fields, and field n is checked against entry n - 1.
TEST_P(FormFields, FieldsInTreeOrderWithVerbatimValues) {
  std::string path = test::WriteTemp("form.pdf", FormDocument(GetParam()));
  QpdfDocumentEngine engine;
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  EXPECT_EQ(engine.IsEncrypted(), 0);
  ASSERT_EQ(engine.FormFieldCount(), static_cast<std::int32_t>(std::size(kExpectedFields)));
  for (std::int32_t n = 1; n <= engine.FormFieldCount(); ++n) {
    const ExpectedField& e = kExpectedFields[n - 1];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(engine.FormFieldName(n), e.name);
    EXPECT_EQ(engine.FormFieldType(n), e.type);
    EXPECT_EQ(engine.FormFieldPage(n), e.page);
    EXPECT_EQ(engine.FormFieldValue(n), e.value);
  }
  // Out of range: neutral answers, no crash.
  for (std::int32_t n : {0, -1, 10, 1 << 30}) {
    // 10 is one past the nine fields, and 1 << 30 stands for a number far past the count.
    EXPECT_EQ(engine.FormFieldType(n), kFieldUnknown);
    EXPECT_EQ(engine.FormFieldPage(n), 0);
    EXPECT_EQ(engine.FormFieldName(n), "");
    EXPECT_EQ(engine.FormFieldValue(n), "");
    EXPECT_EQ(engine.FormFieldGeometry(n, kGeometryLeft), 0);
  }
}

// The array order must match the enumerator order of Layout.
std::string LayoutName(const testing::TestParamInfo<Layout>& info) {
  const char* names[] = {"Plain", "ObjectStream", "RawObjectStream", "BrokenXref", "LeadingJunk"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Layouts, FormFields,
                         testing::Values(Layout::kPlain, Layout::kObjectStream,
                                         Layout::kRawObjectStream, Layout::kBrokenXref,
                                         Layout::kLeadingJunk),
                         LayoutName);

TEST(QpdfDocumentEngine, FixturesPassQpdfCheck) {
  // Only these two layouts are well-formed files; clean_hex is set because qpdf reads the Base64
  // value as a broken hex string.
  for (Layout layout : {Layout::kPlain, Layout::kObjectStream}) {
    std::string path = test::WriteTemp("checked.pdf", FormDocument(layout, true));
    // The path is single-quoted for the shell, and an exit status of 0 means qpdf --check passed.
    EXPECT_EQ(test::Run("qpdf --check '" + path + "' >/dev/null 2>&1"), 0);
  }
}

// After qpdf itself rewrote the file into object streams, the text we hand on
// must still mean exactly what qpdf reads in it.
TEST(QpdfDocumentEngine, ValueTextMatchesQpdfAfterRewrite) {
  std::string in = test::WriteTemp("rewrite-in.pdf", FormDocument(Layout::kPlain, true));
  std::string out = test::ProcessTempDir() / "rewrite-out.pdf";
  ASSERT_EQ(test::Run("qpdf --object-streams=generate '" + in + "' '" + out + "' 2>/dev/null"), 0);

  QpdfDocumentEngine engine;
  ASSERT_EQ(engine.LoadFromFile(out), 1);
  // A separate qpdf parse of the rewritten file serves as the reference for each value.
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.processFile(out.c_str());
  QPDFObjectHandle fields = pdf.getRoot().getKey("/AcroForm").getKey("/Fields");
  QPDFObjectHandle sig1 = fields.getArrayItem(1).getKey("/V");
  // qpdf keeps signature dictionaries out of object streams, but the field
  // that holds its /V directly goes in.
  QPDFObjectHandle sig2_field = fields.getArrayItem(2).getKey("/Kids").getArrayItem(0);
  QPDFObjectHandle direct = fields.getArrayItem(2).getKey("/Kids").getArrayItem(2).getKey("/V");
  // Type 2 in qpdf's cross-reference table means an object stored in an object stream, which
  // confirms the sig2 field was moved before its value is compared.
  ASSERT_EQ(pdf.getXRefTable().at(sig2_field.getObjGen()).getType(), 2);
  ASSERT_EQ(engine.FormFieldName(2), "Signature1");
  ASSERT_EQ(engine.FormFieldName(3), "form.sig2");
  QPDFObjectHandle sig2 = sig2_field.getKey("/V");
  ASSERT_EQ(engine.FormFieldName(5), "form.direct");
  // Each value must start with "<<" and a newline, and qpdf must parse it to the same text it
  // gives the original object with references resolved.
  for (auto [n, expected] : {std::pair{2, sig1}, std::pair{3, sig2}, std::pair{5, direct}}) {
    std::string text = engine.FormFieldValue(n);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(0, 3), "<<\n");
    EXPECT_EQ(QPDFObjectHandle::parse(&pdf, text).unparse(), expected.unparseResolved());
  }
}

TEST(QpdfDocumentEngine, FieldRectangleOnRotatedPages) {
  std::string path = test::WriteTemp("rotated.pdf", test::RotatedFieldsDocument());
  QpdfDocumentEngine engine;
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  struct Case {
    std::int32_t rotation;
    double width, height;
    MarkRect rect;
  } cases[] = {
      {0, 600, 800, {100, 550, 300, 600}},   {90, 800, 600, {200, 100, 250, 300}},
      {180, 600, 800, {300, 200, 500, 250}}, {270, 800, 600, {550, 300, 600, 500}},
      {270, 800, 600, {550, 300, 600, 500}}, {90, 800, 600, {200, 100, 250, 300}},
      {0, 500, 600, {50, 450, 250, 500}},
  };
  ASSERT_EQ(engine.FormFieldCount(), static_cast<std::int32_t>(std::size(cases)));
  for (std::int32_t n = 1; n <= engine.FormFieldCount(); ++n) {
    const Case& c = cases[n - 1];
    SCOPED_TRACE(n);
    // Field n lies on page n, and the page getters read just after FieldRectangle must describe
    // that page.
    auto mark = FieldRectangle(engine, n);
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->page, n);
    EXPECT_EQ(mark->rect, c.rect);
    EXPECT_EQ(engine.PageRotation(), c.rotation);
    EXPECT_EQ(engine.PageWidth(), c.width);
    EXPECT_EQ(engine.PageHeight(), c.height);
  }

  // The two origins of the geometry, on the unrotated first page.
  engine.SetCoordinateOrigin(kOriginBottomLeft);
  // Page 1 is 800 high and the field's top lies 550 from the top, so from the bottom-left the same
  // edge is at 800 - 550 = 250.
  EXPECT_EQ(engine.FormFieldGeometry(1, kGeometryTop), 250);
  engine.SetCoordinateOrigin(kOriginTopLeft);
  EXPECT_EQ(engine.FormFieldGeometry(1, kGeometryTop), 550);
  EXPECT_EQ(engine.FormFieldGeometry(1, kGeometryLeft), 100);
  EXPECT_EQ(engine.FormFieldGeometry(1, kGeometryWidth), 200);
  EXPECT_EQ(engine.FormFieldGeometry(1, kGeometryHeight), 50);
  // A geometry selector outside the known ones answers 0.
  EXPECT_EQ(engine.FormFieldGeometry(1, 7), 0);
}

// Fields that no page lists, and numbers past the count, get no rectangle.
TEST(QpdfDocumentEngine, FieldWithoutPageHasNoRectangle) {
  std::string path = test::WriteTemp("form-norect.pdf", FormDocument(Layout::kPlain));
  QpdfDocumentEngine engine;
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  EXPECT_FALSE(FieldRectangle(engine, 4).has_value());  // form.sub.sig3
  EXPECT_FALSE(FieldRectangle(engine, 5).has_value());  // form.direct
  EXPECT_FALSE(FieldRectangle(engine, 99).has_value());
}

// Each refused path is loaded right after a good file, so a field count of 0 shows that a failed
// load drops the earlier document.
TEST(QpdfDocumentEngine, RefusesWhatItCannotRead) {
  std::string plain = test::WriteTemp("plain.pdf", FormDocument(Layout::kPlain, true));
  std::string locked = test::ProcessTempDir() / "locked.pdf";
  std::string owner_only = test::ProcessTempDir() / "owner-only.pdf";
  // locked needs its user password; owner_only has an empty user password, so it opens without
  // one.
  ASSERT_EQ(test::Run("qpdf --encrypt user owner 256 -- '" + plain + "' '" + locked + "' 2>/dev/null"), 0);
  ASSERT_EQ(test::Run("qpdf --encrypt '' owner 256 -- '" + plain + "' '" + owner_only + "' 2>/dev/null"), 0);
  // The first 300 bytes make a truncated copy of a valid file.
  std::string damaged = FormDocument(Layout::kPlain).substr(0, 300);
  const std::string refused[] = {
      test::WriteTemp("damaged.pdf", damaged),
      test::WriteTemp("garbage.pdf", "%PDF-1.4\n\x01\x02\x03 this is no PDF at all"),
      test::WriteTemp("tiff.pdf", std::string("II*\0\x08\0\0\0", 8)),
      test::WriteTemp("empty.pdf", ""),
      test::ProcessTempDir() / "missing.pdf",
      test::ProcessTempDir().path().string(),
  };
  QpdfDocumentEngine engine;
  for (const auto& path : refused) {
    ASSERT_EQ(engine.LoadFromFile(plain), 1);
    EXPECT_EQ(engine.LoadFromFile(path), 0) << path;
    EXPECT_EQ(engine.FormFieldCount(), 0) << path;  // nothing of the earlier document remains
    EXPECT_EQ(engine.UnlockForReading(), 0) << path;
  }

  // A password we do not have is named as the reason.
  ASSERT_EQ(engine.LoadFromFile(plain), 1);
  // A missing password is reported as kLoadNeedsPassword rather than 0, and still leaves nothing
  // loaded.
  EXPECT_EQ(engine.LoadFromFile(locked), kLoadNeedsPassword);
  EXPECT_EQ(engine.FormFieldCount(), 0);
  EXPECT_EQ(engine.UnlockForReading(), 0);

  // Readable without a password: the values come deciphered, as written.
  ASSERT_EQ(engine.LoadFromFile(owner_only), 1);
  EXPECT_NE(engine.IsEncrypted(), 0);
  // UnlockForReading answers 1 here because the owner-only file opened without a password.
  EXPECT_EQ(engine.UnlockForReading(), 1);
  bool seen = false;
  for (std::int32_t n = 1; n <= engine.FormFieldCount(); ++n) {
    if (engine.FormFieldName(n) != "form.direct") continue;
    EXPECT_EQ(engine.FormFieldValue(n), "<<\n/M (x)\n/Reason (deep)\n>>");  // as qpdf wrote it
    seen = true;
  }
  EXPECT_TRUE(seen);

  ASSERT_EQ(engine.LoadFromFile(plain), 1);
  EXPECT_EQ(engine.UnlockForReading(), 1);
  // An empty path unloads the current document, so the field count and page width both fall to 0.
  EXPECT_EQ(engine.LoadFromFile(""), 0);  // closes
  EXPECT_EQ(engine.FormFieldCount(), 0);
  EXPECT_EQ(engine.PageWidth(), 0);
}

TEST(QpdfDocumentEngine, FieldTreeLoopsAndDepthEnd) {
  PdfBuilder pdf;
  int page = pdf.Reserve();
  int a = pdf.Reserve();
  int b = pdf.Reserve();
  // Neither a nor b has /FT, so walking the loop must end without adding fields; b lists itself as
  // well as a.
  pdf.Set(a, "<< /T (a) /Kids [" + Ref(b) + "] >>");
  pdf.Set(b, "<< /T (b) /Parent " + Ref(a) + " /Kids [" + Ref(a) + " " + Ref(b) + "] >>");
  // A chain of 500 nested fields.
  int chain_top = pdf.Reserve();
  int previous = chain_top;
  // Each link is a signature field whose only kid is the next one, and only the final leaf has a
  // /Rect.
  for (int i = 0; i < 500; ++i) {
    int next = pdf.Reserve();
    pdf.Set(previous, "<< /T (n) /FT /Sig /Kids [" + Ref(next) + "] >>");
    previous = next;
  }
  pdf.Set(previous, "<< /T (leaf) /FT /Sig /Rect [0 0 1 1] >>");
  int root = test::AddCatalog(pdf, {page}, {test::PageSpec{}}, Ref(a) + " " + Ref(chain_top));
  std::string path = test::WriteTemp("loops.pdf", pdf.Build(root));

  QpdfDocumentEngine engine;
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  // The loop is walked once; the chain stops at the depth bound, short of its leaf.
  EXPECT_EQ(engine.FormFieldCount(), 0);
}

}  // namespace
}  // namespace kv

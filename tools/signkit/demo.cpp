// The demo set: a contract with a few signed fields, a scanned page with
// signatures, and the operator's key pair that decrypts them.
#include <cstdio>
#include <optional>

#include "commands.h"
#include "description.h"
#include "files.h"
#include "keys.h"
#include "options.h"
#include "pdf_document.h"
#include "rng.h"
#include "strokes.h"
#include "tiff_document.h"

namespace kv::signkit {
namespace {

// The stroke area comes from the valueC and valueD the RecordSpec starts with. Strokes draw on the
// shared rng, so the order of calls fixes every record.
RecordSpec DemoRecord(Rng& rng, std::uint32_t format, int strokes, int points, bool blowfish) {
  RecordSpec r;
  r.format = format;
  r.blowfish = blowfish;
  StrokeShape shape;
  shape.strokes = strokes;
  shape.points = points;
  shape.width = r.valueC;
  shape.height = r.valueD;
  r.strokes = GenerateStrokes(rng, shape);
  return r;
}

PdfSpec DemoContract(std::uint64_t seed) {
  // Offset from the scan's seed * 17 + 3, so the contract and the scan draw different strokes from
  // one seed.
  Rng rng(seed * 31 + 7);
  PdfSpec spec;
  spec.seed = seed;
  spec.pages = {PageSpec{}, PageSpec{}};
  // Every demo field uses detached PKCS#7 integrity; only the method is chosen per field.
  auto field = [&](std::string name, int page, std::array<double, 4> rect, Method method) {
    FieldSpec f;
    f.name = std::move(name);
    f.page = page;
    f.rect = rect;
    f.method = method;
    f.integrity.kind = IntegrityKind::Pkcs7Detached;
    return f;
  };

  FieldSpec customer = field("Customer", 1, {72, 120, 272, 180}, Method::Rsa);
  customer.signer.user = "Anna Berg";
  customer.signer.time = "20130415093005";
  // Records are drawn in field order (customer, agent, witness, approval). Reordering these lines
  // changes every later record for the same seed.
  customer.record = DemoRecord(rng, 10, 3, 180, false);

  FieldSpec agent = field("Agent", 1, {320, 120, 520, 180}, Method::Rsa);
  // The four fields use different combinations of value form, xmlinfo form, container encoding,
  // encryption method, record format and Blowfish, so one document exercises several of them.
  agent.value = ValueForm::ParenBase64;
  agent.xmlinfo = XmlInfoForm::Escaped;
  agent.base64Container = true;
  agent.signer.user = "Tom Keller";
  agent.signer.machine = "AGENCY-02";
  agent.signer.padSerial = "54000456";
  agent.signer.time = "20130415094112";
  agent.record = DemoRecord(rng, 12, 2, 140, true);

  // Standard is the only method here other than Rsa.
  FieldSpec witness = field("Witness", 2, {72, 600, 272, 660}, Method::Standard);
  witness.value = ValueForm::AngleHex;
  witness.signer.user = "Lena Roth";
  witness.signer.time = "20130415095530";
  witness.record = DemoRecord(rng, 8, 4, 160, false);

  FieldSpec approval = field("Approval", 2, {320, 600, 520, 660}, Method::Rsa);
  approval.value = ValueForm::BioParenHex;
  approval.signer.user = "Dr. Paul Winter";
  approval.signer.machine = "LEGAL-11";
  approval.signer.time = "20130416081500";
  approval.record = DemoRecord(rng, 10, 5, 220, false);

  spec.fields = {customer, agent, witness, approval};
  return spec;
}

TiffSpec DemoScan(std::uint64_t seed) {
  Rng rng(seed * 17 + 3);
  TiffSpec spec;
  spec.seed = seed;
  spec.embedPdf = true;
  spec.pages.resize(2);
  TiffSignatureSpec first;
  first.rect = {60, 640, 300, 760};
  first.signer.user = "Anna Berg";
  first.signer.time = "20130415093005";
  first.signer.modelNumber = 29;
  first.record = DemoRecord(rng, 10, 3, 150, false);
  // Second and third start as copies of first, so they keep its model number and any member not
  // set again. Third also keeps first's rectangle but sits on page two.
  TiffSignatureSpec second = first;
  second.rect = {330, 640, 570, 760};
  second.signer.user = "Tom Keller";
  second.signer.machine = "AGENCY-02";
  second.signer.padSerial = "54000456";
  second.signer.time = "20130415094112";
  second.record = DemoRecord(rng, 10, 2, 120, false);
  TiffSignatureSpec third = first;
  third.signer.user = "Lena Roth";
  third.signer.time = "20130415095530";
  third.record = DemoRecord(rng, 12, 4, 160, true);
  spec.pages[0].signatures = {first, second};
  spec.pages[1].signatures = {third};
  return spec;
}

}  // namespace

// Writes the operator key files, contract.pdf and scan.tif into the --out folder, all derived from
// one seed (2013 by default).
int RunDemo(const Args& args) {
  Options o;
  std::string error;
  if (!o.Parse(args, {"--out", "--seed"}, {}, &error) || !o.Has("--out")) {
    // Parse reports its own error, and the fallback text covers a missing --out.
    std::fprintf(stderr, "signkit: %s (see signkit --help)\n", error.empty() ? "demo needs --out DIR" : error.c_str());
    return kExitUsage;
  }
  long long seed = 2013;
  if (!o.GetInt("--seed", 0, 0x7fffffffffffffffll, &seed, &error)) {
    std::fprintf(stderr, "signkit: %s\n", error.c_str());
    return kExitUsage;
  }
  std::string dir = o.Get("--out");
  if (!MakeFolder(dir)) {
    std::fprintf(stderr, "signkit: cannot create %s\n", dir.c_str());
    return kExitFailed;
  }
  // Installed before the key pair and password are made, so the same seed gives the same keys,
  // password and documents.
  InstallSeededRandom(static_cast<std::uint64_t>(seed));
  KeyPair pair = GenerateKeyPair(2048, "Keldravista demo operator");
  std::string password = MakePassword(16);
  if (!pair || !WriteKeyFiles(pair, dir, "operator", password, &error)) {
    std::fprintf(stderr, "signkit: %s\n", error.empty() ? "key generation failed" : error.c_str());
    return kExitFailed;
  }
  // Both documents use the default format key settings and the same key pair that was written to
  // the folder.
  Bytes pdf = BuildPdf(DemoContract(static_cast<std::uint64_t>(seed)), pair, FormatKeySettings{}, &error);
  if (pdf.empty() || !WriteWholeFile(dir + "/contract.pdf", pdf)) {
    std::fprintf(stderr, "signkit: contract.pdf: %s\n", error.empty() ? "cannot write" : error.c_str());
    return kExitFailed;
  }
  Bytes tiff = BuildTiff(DemoScan(static_cast<std::uint64_t>(seed)), pair, FormatKeySettings{}, &error);
  if (tiff.empty() || !WriteWholeFile(dir + "/scan.tif", tiff)) {
    std::fprintf(stderr, "signkit: scan.tif: %s\n", error.empty() ? "cannot write" : error.c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace kv::signkit

#pragma once
// PDFs signed by poppler's pdfsig, a signer nobody here wrote: a test NSS
// database holds the RSA test key (imported from a PKCS #12 file that openssl
// made), and pdfsig adds an adbe.pkcs7.detached signature to a one-page PDF.
// Copies with one signed byte changed and with bytes appended go alongside.
#include <string>
#include <vector>

#include "support/signing_material.h"
#include "support/test_files.h"

namespace kv::test {

struct PdfsigDocuments {
  TempDir dir;
  std::string intact, changed, appended;
  bool ok = false;
  std::string log;  // what the tools said when something failed

  // Each document with the verdict pdfsig gives it: appended bytes leave the
  // signature valid.
  struct Case {
    std::string path;
    bool valid;
  };
  std::vector<Case> Cases() const { return {{intact, true}, {changed, false}, {appended, true}}; }

  // pdfsig signs with SHA-256 only.
  PdfsigDocuments() {
    const SigningMaterial& m = SigningMaterial::Get();
    if (!m.ok) return;
    std::string nss = "sql:" + (dir / "nss");
    std::string p12 = dir / "signer.p12";
    std::string plain = dir / "plain.pdf";
    WriteFile(dir / "hand.pdf",
              "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"
              "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
              "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
              "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]>> endobj\n"
              "trailer <</Root 1 0 R>>\n%%EOF\n");
    intact = dir / "signed.pdf";
    changed = dir / "changed.pdf";
    appended = dir / "appended.pdf";
    std::string out;
    ok = Run("mkdir " + Quote(dir / "nss") + " && certutil -N -d " + Quote(nss) +
                 " --empty-password 2>&1",
             &out) == 0 &&
         Run("openssl pkcs12 -export -in " + Quote(m.cert) + " -inkey " + Quote(m.key) +
                 " -name signer -passout pass:test -out " + Quote(p12) + " 2>&1",
             &out) == 0 &&
         Run("pk12util -i " + Quote(p12) + " -d " + Quote(nss) + " -W test 2>&1", &out) == 0 &&
         // qpdf mends the hand-written file (no cross-reference table) and says so.
         Run("qpdf " + Quote(dir / "hand.pdf") + " " + Quote(plain) + " 2>&1", &out) != 2 &&
         Run("pdfsig -nssdir " + Quote(nss) + " -add-signature -nick signer -reason Approved -new-signature-field-name Approval " + Quote(plain) + " " +
                 Quote(intact) + " 2>&1",
             &out) == 0;
    if (!ok) {
      log = out;
      return;
    }
    Bytes bytes = ReadFile(intact);
    // Byte 12 is inside the binary comment of the header: a change there
    // keeps the file readable but breaks the signature.
    Bytes copy = bytes;
    copy[12] ^= 0x01;
    WriteFile(changed, copy);
    copy = bytes;
    for (char c : std::string("\n% appended after signing\n")) copy.push_back(static_cast<std::uint8_t>(c));
    WriteFile(appended, copy);
    nssDir_ = nss;
    p12_ = p12;
  }

  // What pdfsig reports on `path`, without judging the certificate.
  std::string PdfsigReport(const std::string& path) const {
    std::string out;
    Run("pdfsig -nssdir " + Quote(nssDir_) + " -nocert " + Quote(path) + " 2>&1", &out);
    return out;
  }

  // pdfsig's own verdict on `path` (its only, or its last, signature).
  bool PdfsigSaysValid(const std::string& path) const {
    std::string out = PdfsigReport(path);
    std::size_t last = out.rfind("Signature Validation: ");
    const std::string valid = "Signature Validation: Signature is Valid.";
    return last != std::string::npos && out.compare(last, valid.size(), valid) == 0;
  }

  // pdfsig signs the existing field `field` of `in` into `out` with the
  // test signer, giving `reason`.
  bool SignField(const std::string& in, const std::string& field, const std::string& out,
                 const std::string& reason) {
    return Sign("-sign " + Quote(field) + " -reason " + Quote(reason), in, out);
  }

  // pdfsig adds a signature in a new field "Later", giving `reason`. The
  // document may be encrypted as long as its user password is empty.
  bool AddSignature(const std::string& in, const std::string& out, const std::string& reason) {
    return Sign("-add-signature -new-signature-field-name Later -reason " + Quote(reason), in, out);
  }

  // mutool signs the signature widget that is object `widget` of `in`, with
  // the same signer.
  bool MutoolSign(const std::string& in, int widget, const std::string& out) {
    return Tool("mutool sign -s " + Quote(p12_) + " -P test -o " + Quote(out) + " " + Quote(in) + " " +
                std::to_string(widget) + " 2>&1");
  }

 private:
  bool Sign(const std::string& what, const std::string& in, const std::string& out) {
    return Tool("pdfsig -nssdir " + Quote(nssDir_) + " -nick signer " + what + " " + Quote(in) + " " +
                Quote(out) + " 2>&1");
  }
  bool Tool(const std::string& command) {
    std::string output;
    if (Run(command, &output) == 0) return true;
    log = command + "\n" + output;
    return false;
  }

  std::string nssDir_;
  std::string p12_;
};

}  // namespace kv::test

#pragma once
// Keys and certificates made once per test run with the openssl tool: an RSA
// signer, a second certificate for the same key under another serial, and an
// EC signer.
#include <string>

#include "support/test_files.h"

namespace kv::test {

struct SigningMaterial {
  TempDir dir;
  std::string key;          // RSA 2048, PEM
  std::string cert;         // self-signed for `key`, PEM
  std::string certDer;      // the same, DER
  std::string twinCert;     // another self-signed certificate for `key`, PEM
  std::string ecKey;        // P-256, PEM
  std::string ecCertDer;    // self-signed for `ecKey`, DER
  bool ok = false;

  static const SigningMaterial& Get() {
    static const SigningMaterial material;
    return material;
  }

 private:
  SigningMaterial() {
    key = dir / "key.pem";
    cert = dir / "cert.pem";
    certDer = dir / "cert.der";
    twinCert = dir / "twin.pem";
    ecKey = dir / "ec.pem";
    ecCertDer = dir / "ec.der";
    const std::string subject = " -subj '/CN=Test Signer' -days 3650 2>/dev/null";
    ok = Run("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + Quote(key) + " -out " +
             Quote(cert) + " -set_serial 1" + subject) == 0 &&
         Run("openssl x509 -in " + Quote(cert) + " -outform DER -out " + Quote(certDer)) == 0 &&
         Run("openssl req -x509 -new -key " + Quote(key) + " -out " + Quote(twinCert) +
             " -set_serial 2" + subject) == 0 &&
         Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout " +
             Quote(ecKey) + " -outform DER -out " + Quote(ecCertDer) + subject) == 0;
  }
};

}  // namespace kv::test
